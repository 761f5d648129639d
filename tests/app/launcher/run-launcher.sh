#!/usr/bin/env bash
# Starts the real `orvane` executable in throwaway folders.
#   run-launcher.sh demo <orvane>      the demo starts and paints the Focus page's content
#   run-launcher.sh term <orvane>      the demo ended by SIGTERM quits in order: status 0, and its
#                                      temporary folder is gone
#   run-launcher.sh alone <orvane>     without its program library beside it, it says so and fails
#   run-launcher.sh lean <orvane>      its program library brings no network library with it: those
#                                      come with the network module, on first use
#   run-launcher.sh help <orvane>      --help and --version print and end without making the
#                                      application: on the X11 platform with no display to reach
#   run-launcher.sh scope <orvane>     it links the C library alone, and its program library links
#                                      Qt's own libraries first
#   run-launcher.sh snapshot <orvane>  a launch for window pictures writes them and ends by itself,
#                                      with nothing yet in its cache, configuration or data folders
#   run-launcher.sh nocharts <orvane>  without the charts module a cycle's page at 960 x 600 says so
#                                      in the chart's place and is laid out as with it
set -euo pipefail
mode="$1"
launcher="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/run" "$scratch/config" "$scratch/cache"
chmod 700 "$scratch/run"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=offscreen

case "$mode" in
demo)
    timeout 120 "$launcher" --demo --OrvaneExitAfterContentPaint 1
    ;;
term)
    # The demo's local agent keeps its files in a temporary folder of the launch, made after the
    # first picture.
    export TMPDIR="$scratch/tmp"
    mkdir "$TMPDIR"
    "$launcher" --demo &
    program=$!
    for _ in $(seq 1200); do
        compgen -G "$TMPDIR/Orvane-*" >/dev/null && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    compgen -G "$TMPDIR/Orvane-*" >/dev/null || { echo "the demo made no temporary folder" >&2; exit 1; }
    kill -TERM "$program"
    status=0
    wait "$program" || status=$?
    left="$(ls -A "$TMPDIR")"
    echo "status $status, left in the temporary folder: ${left:-nothing}"
    [[ $status -eq 0 && -z "$left" ]]
    ;;
alone)
    mkdir "$scratch/bin"
    cp "$launcher" "$scratch/bin/orvane"
    status=0
    output="$("$scratch/bin/orvane" --demo 2>&1)" || status=$?
    echo "$output"
    [[ $status -eq 127 ]] && grep -q "^orvane: the program could not be loaded: .*liborvane_program.so" <<<"$output"
    ;;
help)
    # Making the application here would fail at once (no display), or, on another platform,
    # start it and never end.
    export QT_QPA_PLATFORM=xcb
    unset DISPLAY WAYLAND_DISPLAY
    # Each way of asking, the one the help lists for the toolkit's options too; the usage line
    # names the program, not the path it was started by.
    for asked in --help -h "-?" --help-all; do
        help="$(timeout 20 "$launcher" "$asked")"
        echo "$help"
        grep -q "^Usage: orvane \[options\]" <<<"$help"
        grep -q -- "--demo" <<<"$help"
        grep -q -- "--intent <action>" <<<"$help"
    done
    grep -q -- "-platform <name>" <<<"$help"
    version="$(timeout 20 "$launcher" --demo --version)"
    echo "$version"
    grep -qx "Orvane [0-9][0-9.]*.*" <<<"$version"
    ;;
lean)
    # What the first picture does not use is loaded where it is first used: the network, the
    # keyring and the symbols' pictures in modules of their own; QCoro's and Qt Concurrent's
    # libraries not at all.
    libraries="$(ldd "$(dirname "$launcher")/liborvane_program.so")"
    echo "$libraries"
    ! grep -E "libQt6Network|libQCoro6|libproxy|libgssapi|libqt6keychain|libQt6Svg|libQt6Concurrent" <<<"$libraries"
    ;;
scope)
    # Every symbol the loader binds while it maps the program is looked up through the launcher's
    # libraries first, then through the program's in the order it names them.
    needed() {
        readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
    }
    sanitizers='lib(a|l|ub)san\.so\.[0-9]+'
    launcherNeeds="$(needed "$launcher")"
    echo "$launcherNeeds"
    # Under the sanitizers, their runtimes come first and bring the C++ and maths libraries.
    allowed="^libc\.so\.6$"
    if grep -qE "^$sanitizers$" <<<"$launcherNeeds"; then
        allowed="^($sanitizers|libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6)$"
    fi
    if grep -vqE "$allowed" <<<"$launcherNeeds"; then
        echo "the launcher links more than the C library" >&2
        exit 1
    fi
    programNeeds="$(needed "$(dirname "$launcher")/liborvane_program.so" | grep -vE "^$sanitizers$" |
        sed -n '1,3p' | tr '\n' ' ')"
    echo "$programNeeds"
    [[ "$programNeeds" == "libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 " ]]
    ;;
snapshot)
    # The folders were just made: empty, as on a first start.
    status=0
    timeout 60 "$launcher" --demo --OrvaneSnapshotDir "$scratch/shots" --OrvaneSnapshotDelay 1 || status=$?
    ls -l "$scratch/shots" || true
    echo "status $status"
    [[ $status -eq 0 && -s "$scratch/shots/main.png" && -s "$scratch/shots/main.txt" ]]
    ;;
nocharts)
    # The same program in a tree of its own, every module but the charts' beside it.
    folder="$(dirname "$launcher")"
    mkdir -p "$scratch/tree/app" "$scratch/tree/backends"
    cp "$launcher" "$folder/liborvane_program.so" "$scratch/tree/app/"
    for module in "$folder"/../backends/*.so; do
        [[ "$(basename "$module")" == charts.so ]] || cp "$module" "$scratch/tree/backends/"
    done
    picture() {
        mkdir -p "$scratch/$2"
        XDG_CONFIG_HOME="$scratch/$2-config" "$1" --demo --OrvaneOpenRoute orvane://open/cycles/cycle-7 \
            --OrvaneWindowSize 960x600 --OrvaneSnapshotDir "$scratch/$2" --OrvaneSnapshotDelay 2 \
            >"$scratch/$2.log" 2>&1 &
        local program=$!
        for _ in $(seq 1200); do
            [[ -s "$scratch/$2/main.txt" ]] && break
            kill -0 "$program" 2>/dev/null || break
            sleep 0.1
        done
        kill "$program" 2>/dev/null || true
        wait "$program" || true
        [[ -s "$scratch/$2/main.txt" ]]
    }
    picture "$scratch/tree/app/orvane" without
    cat "$scratch/without.log"
    grep -q "the module .*/backends/charts.so is missing from this installation" "$scratch/without.log"
    picture "$launcher" with
    # Each widget's size: the note takes the chart's place at the chart's size, and widens
    # nothing around it.
    chart="$(grep -o "QChartView [0-9]*x[0-9]*" "$scratch/with/main.txt" | head -n1 | cut -d' ' -f2)"
    [[ -n "$chart" ]]
    diff <(sed 's/ hidden=.*//' "$scratch/with/main.txt" | sed "/QChartView $chart\$/{n;d}" |
        sed "s/QChartView $chart\$/chart/") \
        <(sed 's/ hidden=.*//' "$scratch/without/main.txt" | sed "s/orvane::TokenLabel $chart\$/chart/")
    ;;
*)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
