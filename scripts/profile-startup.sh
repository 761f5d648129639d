#!/usr/bin/env bash
# Profiles start-up to the whole Focus picture against the bare window, as the start-up benchmark
# runs them (on X with a window manager, scripts/bench-x.sh, with a session bus of their own;
# private settings, cache and runtime folders), alternated, and prints the main thread's CPU
# samples (perf, 20 kHz) per library, the mean of the rounds. With --phases, one more round each
# with DWARF call stacks, split by phase (loading, QApplication, the window and page, the first
# paint...): a few minutes, as perf unwinds every sample.
#   scripts/profile-startup.sh [--rounds N] [--phases]
# Needs perf with access to the CPU clock event (root, or perf_event_paranoid at most 1).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
rounds=6
phases=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --phases) phases=1; shift ;;
    *) echo "profile-startup: unknown argument $1" >&2; exit 2 ;;
    esac
done
command -v perf >/dev/null || { echo "profile-startup: perf is missing" >&2; exit 1; }

# Inside the X session: records each program in turn.
if [[ "${PROFILE_STARTUP_INSIDE:-}" == 1 ]]; then
    record() { # program-kind round perf-arguments...
        local kind="$1" round="$2"
        shift 2
        local home
        home="$(mktemp -d)"
        local name
        for name in XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR; do
            mkdir -p "$home/$name"
            chmod 700 "$home/$name"
        done
        local command=("$build/bench/orvane_bare_window" --exit-after-first-paint)
        [[ "$kind" == app ]] && command=("$build/app/orvane" --demo --OrvaneWindowSize 1480x900
                                         --OrvaneExitAfterContentPaint 1)
        env XDG_CONFIG_HOME="$home/XDG_CONFIG_HOME" XDG_CACHE_HOME="$home/XDG_CACHE_HOME" \
            XDG_DATA_HOME="$home/XDG_DATA_HOME" XDG_RUNTIME_DIR="$home/XDG_RUNTIME_DIR" \
            perf record -q -e cpu-clock -F 20000 "$@" -o "$PROFILE_STARTUP_OUT/$kind-$round.data" \
            "${command[@]}" >/dev/null 2>&1
        rm -rf "$home"
    }
    for round in $(seq "$rounds"); do
        record app "$round"
        record bare "$round"
    done
    if [[ "$phases" == 1 ]]; then
        record app stacks --call-graph=dwarf,32768
        record bare stacks --call-graph=dwarf,32768
    fi
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
session=()
command -v dbus-run-session >/dev/null 2>&1 && session=(dbus-run-session --)
echo "profile-startup: $rounds rounds, load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
PROFILE_STARTUP_INSIDE=1 PROFILE_STARTUP_OUT="$work" ORVANE_BUILD_DIR="$build" \
    "${session[@]}" "$root/scripts/bench-x.sh" "${BASH_SOURCE[0]}" --rounds "$rounds" \
    $([[ "$phases" == 1 ]] && echo --phases) >/dev/null 2>&1

# The main thread is the one whose id is the process's.
for kind in app bare; do
    for round in $(seq "$rounds"); do
        perf script -i "$work/$kind-$round.data" -F pid,tid,ip,dso 2>/dev/null |
            awk -v kind="$kind" '{ split($1, id, "/"); if (id[1] == id[2]) print kind, $NF }'
    done
done >"$work/samples"
printf "%-58s %8s %8s\n" "main-thread samples per library (mean of the rounds)" app bare
awk -v rounds="$rounds" '
    { count[$2, $1]++; seen[$2] = 1 }
    END { for (library in seen)
              printf "%-58s %8.1f %8.1f\n", library, count[library, "app"] / rounds, count[library, "bare"] / rounds }
' "$work/samples" | sort -k2,2 -rn | head -n 20
awk -v rounds="$rounds" '{ total[$1]++ } END { printf "%-58s %8.1f %8.1f\n", "all", total["app"] / rounds, total["bare"] / rounds }' "$work/samples"

if [[ "$phases" == 1 ]]; then
    for kind in app bare; do
        pid="$(perf script -i "$work/$kind-stacks.data" -F pid 2>/dev/null | awk 'NR == 1 { print $1 }')"
        perf script -i "$work/$kind-stacks.data" --tid "$pid" -F ip,sym,dso >"$work/$kind.stacks" 2>/dev/null
    done
    python3 - "$work/app.stacks" "$work/bare.stacks" <<'EOF'
import collections, sys

def stacks(path):
    current = []
    for line in open(path, errors="replace"):
        if line.startswith("\t"):
            current.append(line.strip().split(" ", 1)[-1])
        elif current:
            yield current
            current = []
    if current:
        yield current

# The first phase whose frame a sample's stack holds.
phases = [
    ("process start", ("setup_new_exec", "bprm_execve")),
    ("loading", ("dl_main", "_dl_open")),
    ("making QApplication", ("QApplicationPrivate::init",)),
    # Expat's frames do not unwind to main: the configuration's parsing is known by them.
    ("reading the font configuration", ("FcInit", "FcConfigParseAndLoad", "libexpat")),
    ("the first paint", ("paintAndFlush", "drawWidget")),
    ("the window and the Focus page", ("orvane::AppModel::start", "orvane::MainWindowView",
                                       "orvane::SessionStore", "orvane::DiskCache", "orvane::FocusView")),
    ("the event loop otherwise", ("QCoreApplication::exec",)),
    ("the rest of main", ("orvane_main", "main (")),
]

def phase(stack):
    text = "\n".join(stack)
    for name, frames in phases:
        # A plugin's loading counts where it is loaded from, not as the program's loading.
        if name == "loading" and ("QApplicationPrivate" in text or "QFactoryLoader" in text):
            continue
        if any(frame in text for frame in frames):
            return name
    return "unattributed"

counts = [collections.Counter(phase(s) for s in stacks(path)) for path in sys.argv[1:]]
print(f"\n{'main-thread samples per phase (one round, call stacks)':58s} {'app':>8s} {'bare':>8s}")
for name in [p for p, _ in phases] + ["unattributed"]:
    print(f"{name:58s} {counts[0][name]:8d} {counts[1][name]:8d}")
print(f"{'all':58s} {sum(counts[0].values()):8d} {sum(counts[1].values()):8d}")
EOF
fi
