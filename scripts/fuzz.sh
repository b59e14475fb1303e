#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a bounded time on
# a copy of its seed corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# The targets are the ones the build lists (build-fuzz/fuzz-targets.txt). A crash, a leak,
# running out of memory (FUZZ_RSS_MB, 2048 by default; at most 1024 for csv_import) or a
# fuzzer that did not run to the end fails the run, with the target's report; a crash's
# reproducer stays in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
rss_mb=${FUZZ_RSS_MB:-2048}
# The importer keeps no more than its input and one register's cells, whatever the CSV
# (it once took 90 times the size of a CSV of blank lines): its target runs under half the
# limit, for one allocation as for the whole process.
rss_limit() {
    if [ "$1" = csv_import ] && [ "$rss_mb" -gt 1024 ]; then echo 1024; else echo "$rss_mb"; fi
}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < build-fuzz/fuzz-targets.txt
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: the build lists no targets" >&2; exit 1; }

for t in "${targets[@]}"; do
    bin=build-fuzz/bin/fuzz_$t
    [ -x "$bin" ] || { echo "fuzz: no target $t" >&2; exit 1; }
    work=build-fuzz/corpus/$t
    mkdir -p "$work"
    cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
    log=build-fuzz/fuzz-$t.log
    echo "== fuzz_$t for ${seconds}s"
    status=0
    (cd build-fuzz && "./bin/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb="$(rss_limit "$t")" \
        -malloc_limit_mb="$(rss_limit "$t")" \
        -print_final_stats=1 -artifact_prefix="./crash-$t-" "corpus/$t") >"$log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|Done|==[0-9]+==ERROR|SUMMARY)' "$log" || true
    if [ $status -ne 0 ] || ls build-fuzz/crash-$t-* >/dev/null 2>&1; then
        echo "fuzz_$t failed (exit status $status): $(ls build-fuzz/crash-$t-* 2>/dev/null)" >&2
        tail -40 "$log" >&2
        exit 1
    fi
    if ! grep -q '^Done [0-9]* runs' "$log"; then
        echo "fuzz_$t did not run to the end:" >&2
        tail -40 "$log" >&2
        exit 1
    fi
done
