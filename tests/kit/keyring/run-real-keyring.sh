#!/usr/bin/env bash
# Runs the real-keyring test inside a private D-Bus session with an unlocked
# gnome-keyring daemon, in throwaway folders, then stops both.
set -euo pipefail
test_program="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/run" "$scratch/config"
chmod 700 "$scratch/run"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config"
export ORVANE_REAL_KEYRING=1 QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- bash -c '
    set -euo pipefail
    # A keyring password creates and unlocks the "login" collection without a prompt.
    printf "orvane-test" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    daemon=$!
    trap "kill $daemon 2>/dev/null || true" EXIT
    for _ in $(seq 50); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true && break
        sleep 0.1
    done
    output="$("$0" --gtest_filter=RealKeyring.* 2>&1)" || { echo "$output"; exit 1; }
    echo "$output"
    # The test skips itself outside this session; here it must really have run.
    grep -q "\[  PASSED  \] 1 test" <<<"$output" && ! grep -q "SKIPPED" <<<"$output"
' "$test_program"
