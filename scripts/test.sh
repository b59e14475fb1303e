#!/usr/bin/env bash
# Builds everything and runs every test suite, and clang-tidy on the sources the last commit
# changed; then the Windows build, cross-built with
# MinGW-w64 and tested under Wine (VADEM_WINDOWS=0 leaves it out); then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then each fuzz target for a short,
# bounded time (FUZZ_SECONDS, 60 by default) so that regressions show.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-2}

echo "== Build and test"
cmake --preset default
cmake --build --preset default
ctest --preset default

echo "== clang-tidy on the sources the last commit changed"
scripts/tidy.sh

if [[ "${VADEM_WINDOWS:-1}" == 1 ]]; then
    echo "== Build for Windows and test under Wine"
    cmake --preset windows
    cmake --build --preset windows
    # A test that fails here is run once more: Wine itself now and then ends a program at
    # its start, silently, with status 1 (seen once in many runs, not reproduced in a
    # hundred tries). A failure that repeats still fails the run, and the suites and
    # scenario tables also run on Linux and under the sanitizers without a second try.
    ctest --preset windows --repeat until-pass:2
fi

echo "== Build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan

echo "== Fuzz each target for ${FUZZ_SECONDS:-60}s"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
