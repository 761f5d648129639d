#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder
# (./build-sanitize, or $ORVANE_SANITIZE_BUILD_DIR) and runs the test suite there. The first
# error stops the test that meets it.
#
#   scripts/sanitize.sh                        build everything, run every test
#   scripts/sanitize.sh -t orvane_api_tests -t orvane_fuzz_replay -R '^(Coding|JsonReader|FuzzReplay)'
#
#   -t TARGET  build only this target (repeatable); the tests of targets not built fail
#              unless -R leaves them out
#   -R REGEX   run only the tests whose names match (as ctest -R)
#   -j JOBS    parallel build and test jobs (default: the number of cores)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="$(nproc)"
targets=()
filter=()

while getopts "t:R:j:h" option; do
    case "$option" in
    t) targets+=(--target "$OPTARG") ;;
    R) filter=(-R "$OPTARG") ;;
    j) jobs="$OPTARG" ;;
    *)
        sed -n '2,13s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
        exit 2
        ;;
    esac
done

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
# At -O1 with the sanitizers' checks, g++ 12 takes the contents of std::optional values that are
# still empty for uninitialised reads (some 40 false warnings); the normal -O2 build has none.
cxxflags="$flags -Wno-maybe-uninitialized"
# g++ counts the sanitizers' own records of each check (some 350,000 in a large file) among the
# globals it guards, each with its red zone and its entry in the file's table of globals: every
# test program would carry 700 MB of them, and the build outgrow CI's disk. Globals are left
# unguarded (the heap, the stack, leaks and undefined behaviour are still checked), and the line
# tables are kept compressed, which the sanitizers' reports read as they are.
cxxflags="$cxxflags --param asan-globals=0 -gz=zlib"
linkflags="$flags -Wl,--compress-debug-sections=zlib"
# A compile or link job takes up to 3 GB under the sanitizers, so fewer run at once. The
# benchmarks are left out: nothing runs them here, and each would be a sanitized copy of the
# whole program, a gigabyte on disk. Line tables are all a report needs (-g1), and executables
# are not position independent: a position-independent test program carries millions of
# relocations for the sanitizers' per-check data, which the loader would apply at every start
# of every test, doubling each test's time.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_JOB_MEMORY_MB=3072 \
    -DORVANE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linkflags -no-pie" \
    -DCMAKE_SHARED_LINKER_FLAGS="$linkflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$linkflags"
cmake --build "$build" -j "$jobs" "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A test takes up to about 600 MB under the sanitizers: run only as many at once as memory holds.
memory_mb="$(awk '/MemTotal/ { print int($2 / 1024) }' /proc/meminfo)"
test_jobs=$(((memory_mb - 2048) / 1024))
((test_jobs > jobs)) && test_jobs=$jobs
((test_jobs < 1)) && test_jobs=1
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$test_jobs" "${filter[@]}"
