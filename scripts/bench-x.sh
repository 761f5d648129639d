#!/usr/bin/env bash
# Runs a command on an X display with a window manager, the display people use: a private Xvfb
# server (1920 by 1080, 24 bits) with openbox on it, ended with the command. The benchmarks then
# run on Qt's xcb platform rather than off screen. Without a command, the benchmark program of
# the build (./build, or $ORVANE_BUILD_DIR) with the arguments given.
#   scripts/bench-x.sh build/bench/orvane_bench --benchmark_filter=BM_SectionSwitchLargeWorkspace
#   scripts/bench-x.sh -- --benchmark_filter=BM_StartupPairedContentPaint
# scripts/setup.sh installs Xvfb and openbox.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
if [[ $# -eq 0 || "$1" == "--" ]]; then
    [[ $# -gt 0 ]] && shift
    set -- "$build/bench/orvane_bench" "$@"
fi
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "bench-x: $tool is missing; scripts/setup.sh installs it." >&2
        exit 1
    fi
done

work="$(mktemp -d)"
server=""
manager=""
cleanup() {
    [[ -n "$manager" ]] && kill "$manager" 2>/dev/null || true
    [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number and writes it on descriptor 3 once it takes clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
# On a machine busy with a whole test run either can take seconds: a minute each before giving up.
for _ in $(seq 600); do
    [[ -s "$work/display" ]] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[[ -s "$work/display" ]] || { echo "bench-x: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

# openbox runs its start-up command once it manages the screen.
openbox --startup "touch $work/managed" 2>"$work/openbox.log" &
manager=$!
for _ in $(seq 600); do
    [[ -e "$work/managed" ]] && break
    kill -0 "$manager" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.1
done
[[ -e "$work/managed" ]] || { echo "bench-x: openbox did not start" >&2; exit 1; }

echo "bench-x: DISPLAY=$DISPLAY with openbox" >&2
"$@"
