#!/usr/bin/env bash
# Fuzzes one harness of fuzz/ with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh <harness> [seconds]      harness: json, records, instant, routes, mcp,
#                                            oauth, loopback, flooring, store or reply
#                                            (one per fuzz/<Name>Fuzzer.cpp), or all of them
#                                            one after another ("all");
#                                            seconds: 60 unless given, for each
#
# Builds with clang 16 into ./build-fuzz (or $ORVANE_FUZZ_BUILD_DIR), installing it and its
# runtime libraries first when they are missing (chosen when the API's headers used libstdc++ 12's
# std::source_location, which Debian 12's default clang 14 cannot; kept). The seed corpus fuzz/corpus/<harness> is only
# read; new inputs go to build-fuzz/corpus/<harness>, and a crashing input to
# build-fuzz/crashes/<harness>/. Extra arguments after the seconds go to libFuzzer.
# ORVANE_JOBS sets the build's parallel jobs (default: the number of cores).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
harnesses=()
for source in "$root"/fuzz/*Fuzzer.cpp; do
    name="$(basename "$source" Fuzzer.cpp)"
    harnesses+=("${name,}")
done

harness="${1:-}"
seconds="${2:-60}"
if [[ -z "$harness" || ! " ${harnesses[*]} all " =~ " $harness " ]]; then
    echo "usage: $0 <$(IFS='|' && echo "${harnesses[*]}")|all> [seconds] [libFuzzer options...]" >&2
    exit 2
fi
chosen=("$harness")
if [[ "$harness" == all ]]; then
    chosen=("${harnesses[@]}")
fi
shift $(($# < 2 ? $# : 2))

packages=(clang-16 libclang-rt-16-dev)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build="${ORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
# clang cannot assemble the function-type check of coroutines built with coverage ("Cannot
# represent a difference across sections"), so that one check is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++-16 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DORVANE_FUZZ=ON
cmake --build "$build" -j "${ORVANE_JOBS:-$(nproc)}" --target "${chosen[@]/#/orvane_fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
for harness in "${chosen[@]}"; do
    corpus="$build/corpus/$harness"
    crashes="$build/crashes/$harness"
    mkdir -p "$corpus" "$crashes"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$crashes/")
    if [ -f "$root/fuzz/$harness.dict" ]; then
        options+=(-dict="$root/fuzz/$harness.dict")
    fi
    "$build/fuzz/orvane_fuzz_$harness" "${options[@]}" "$@" "$corpus" "$root/fuzz/corpus/$harness"
done
