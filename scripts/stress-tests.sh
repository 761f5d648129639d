#!/usr/bin/env bash
# Runs the test suite (or the tests a -R filter picks) in several copies side by side, beside
# busy loops of its own, with the worker pool shrunk and grown from copy to copy, so that a test
# which asserts which side of a race wins fails here and not on somebody's busy machine.
#
#   scripts/stress-tests.sh [copies] [rounds] [-R regex] [-- extra ctest options]
#
# copies (4) run at once in each of rounds (1) rounds, each with -j of the machine's cores
# divided among them; half as many busy loops as cores run beside them. Each copy has a seed,
# printed with its failures, that picks its pool size: run with ORVANE_WORKER_THREADS set to
# that size to repeat the copy. Every failed test is printed with its seed and its output; the
# exit status is 1 when any test failed. The build is ./build (or $ORVANE_BUILD_DIR), built first.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
copies=4
rounds=1
filter=()
extra=()
positional=0
while (($#)); do
    case "$1" in
    -R)
        filter=(-R "$2")
        shift 2
        ;;
    --)
        shift
        extra=("$@")
        break
        ;;
    *)
        if ((positional == 0)); then copies="$1"; else rounds="$1"; fi
        positional=$((positional + 1))
        shift
        ;;
    esac
done

cmake --build "$build" >/dev/null
# The test programs list their tests when CTest first runs after a build; listed by one CTest
# now, the copies read the lists rather than each writing them at once.
ctest --test-dir "$build" -N >/dev/null
cores="$(nproc)"
jobs=$(((cores + copies - 1) / copies))
busy=$(((cores + 1) / 2))
work="$(mktemp -d)"
loops=()
cleanup() {
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
for ((i = 0; i < busy; i++)); do
    (while :; do :; done) &
    loops+=($!)
done

export QT_QPA_PLATFORM=offscreen
failed=0
started=$SECONDS
for ((round = 1; round <= rounds; round++)); do
    pids=()
    for ((copy = 1; copy <= copies; copy++)); do
        seed=$((RANDOM * 32768 + RANDOM))
        # One thread, two, or twice the cores: the orders a small and a large machine give.
        sizes=(1 2 $((cores * 2)))
        threads=${sizes[$((seed % 3))]}
        out="$work/r$round-c$copy"
        echo "$seed $threads" >"$out.seed"
        (
            cd "$work"
            ORVANE_WORKER_THREADS=$threads ORVANE_STRESS_SEED=$seed \
                ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$jobs" \
                "${filter[@]}" "${extra[@]}" >"$out.log" 2>&1
        ) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
    for seedfile in "$work"/r$round-c*.seed; do
        log="${seedfile%.seed}.log"
        read -r seed threads <"$seedfile"
        total=$(grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
        echo "round $round, $(basename "${seedfile%.seed}") (seed $seed, $threads worker threads): ${total:-no summary}"
        if ! grep -q '100% tests passed' "$log"; then
            failed=1
            awk '/The following tests FAILED:/, 0' "$log" | sed 's/^/    /'
            # Each failed test's own output, as CTest printed it.
            while read -r name; do
                echo "---- $name (seed $seed, $threads worker threads)"
                awk -v name="$name" '
                    /^ *[0-9]+\/[0-9]+ Test +#/ { on = index($0, " " name " ") && /\*\*\*|Failed|Timeout/ }
                    on { print }
                ' "$log" | head -n 200
            done < <(awk '/The following tests FAILED:/ { on = 1; next } on && NF { sub(/^[[:space:]]*[0-9]+ - /, ""); sub(/ \(.*$/, ""); print }' "$log")
        fi
    done
done
echo "stress: $copies copies x $rounds rounds, -j $jobs each, beside $busy busy loops, in $((SECONDS - started)) s" \
    "(load average now $(cut -d' ' -f1-3 /proc/loadavg))"
exit "$failed"
