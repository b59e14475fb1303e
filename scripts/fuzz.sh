#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a bounded time on
# a copy of its seed corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# A crash stops the run with the target's report and its reproducer in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(loader leading_number script_parser csv_import)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

for t in "${targets[@]}"; do
    bin=build-fuzz/bin/fuzz_$t
    [ -x "$bin" ] || { echo "fuzz: no target $t" >&2; exit 1; }
    work=build-fuzz/corpus/$t
    mkdir -p "$work"
    cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
    echo "== fuzz_$t for ${seconds}s"
    (cd build-fuzz && "./bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="./crash-$t-" "corpus/$t" 2>&1 | grep -E '^(stat::number_of_executed_units|Done|==[0-9]+==ERROR|SUMMARY)' || true)
    if ls build-fuzz/crash-$t-* >/dev/null 2>&1; then
        echo "fuzz_$t found a crash: $(ls build-fuzz/crash-$t-*)" >&2
        exit 1
    fi
done
