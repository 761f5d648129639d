#!/usr/bin/env bash
# The program's own options reach it whole on the X11 platform, where Qt takes "-title TEXT" and
# "--title TEXT" as its first window's title: on a first start and handed to a running instance.
#   run-own-options.sh <orvane_own_options_probe>
# Runs itself again on a private X display (scripts/bench-x.sh).
set -euo pipefail
probe="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
if [[ -z "${ORVANE_OWN_OPTIONS_ON_X:-}" ]]; then
    export ORVANE_OWN_OPTIONS_ON_X=1
    exec "$root/scripts/bench-x.sh" "${BASH_SOURCE[0]}" "$probe"
fi
scratch="$(mktemp -d)"
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run"
chmod 700 "$scratch/run"
export XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=xcb
text="Check the grout colour"

for form in "--title|$text" "-title|$text" "--title=$text"; do
    IFS='|' read -r -a option <<<"$form"
    output="$(timeout 30 "$probe" --intent create-issue "${option[@]}")"
    echo "$form: $output"
    grep -qx "title: $text" <<<"$output"
    ! grep -q "window: .*$text" <<<"$output"
done

# A second start hands its options to the first, each form in turn.
for form in "--title|$text" "-title|$text" "--title=$text"; do
    IFS='|' read -r -a option <<<"$form"
    timeout 30 "$probe" --serve >"$scratch/served" &
    server=$!
    for _ in $(seq 300); do
        grep -q "^serving" "$scratch/served" 2>/dev/null && break
        sleep 0.1
    done
    grep -q "^serving" "$scratch/served"
    forwarded="$(timeout 30 "$probe" --intent create-issue "${option[@]}")"
    wait "$server"
    server=
    echo "$form through a running instance: $forwarded / $(tr '\n' ' ' <"$scratch/served")"
    grep -qx "forwarded" <<<"$forwarded"
    grep -qx "title: $text" "$scratch/served"
done
