#!/usr/bin/env bash
# Runs the start-up, section-switch (10,000 issues) and 50,000-issue filter-change benchmarks
# briefly on X (scripts/bench-x.sh) with a session bus of their own, as desktops have, and prints
# their figures: about two minutes. Fails
# only when a benchmark did not run (a program that would not start or crashed, a benchmark gone
# missing), never on a figure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"

session=()
if command -v dbus-run-session >/dev/null 2>&1; then
    session=(dbus-run-session --)
else
    echo "bench-figures: no dbus-run-session; the benchmarks run without a session bus." >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# A benchmark (a name, or a name and the leading arguments it runs with), and how many times its
# rounds are run: the switch's one round visits every section.
run() {
    local name="$1" repetitions="$2"
    local file="${name//[^A-Za-z0-9_]/_}"
    echo "bench-figures: $name, load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
    if ! ORVANE_BUILD_DIR="$build" "${session[@]}" "$root/scripts/bench-x.sh" -- \
        --benchmark_filter="^$name/" --benchmark_repetitions="$repetitions" \
        --benchmark_out="$work/$file.json" --benchmark_out_format=json; then
        echo "bench-figures: $name: the benchmark program failed" >&2
        status=1
        return
    fi
    # A benchmark that stops with an error still lets the program end well: read what it wrote.
    python3 - "$work/$file.json" "$name" <<'CHECK' || status=1
import json
import sys

path, name = sys.argv[1], sys.argv[2]
runs = json.load(open(path)).get("benchmarks", [])
failed = [f"{run['name']}: {run.get('error_message', 'error')}" for run in runs if run.get("error_occurred")]
for line in failed:
    print(f"bench-figures: {line}", file=sys.stderr)
if not runs:
    print(f"bench-figures: {name} did not run", file=sys.stderr)
sys.exit(1 if failed or not runs else 0)
CHECK
}

run BM_StartupPairedContentPaint 3
run BM_SectionSwitchLargeWorkspace/issues:10000 1
run BM_IssuesTableFilterChange/issues:50000/sortedByTitle:1 1
exit "$status"
