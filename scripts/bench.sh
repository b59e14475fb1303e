#!/usr/bin/env bash
# Builds the benchmarks and prints every figure beside its same-run reference: every scan
# against SQLite and the memcpy floor (engine), on the sample register and on the real
# published register; one search through the window model beside the sqlite3 shell;
# diff, update and published-list figures beside a plain import; keystroke-to-paint
# percentiles in the real window beside idle event-loop passes; start-up beside a bare
# window, warm and cold, for the Qt program and for vadem.exe under Wine. The goals are
# gathered at the end, each met or not.
#   scripts/bench.sh            everything
# The cold starts drop the file system cache before each start: root only (they say so
# and are skipped otherwise). The real register is ../shared/real-registers/sa/register.csv
# beside the project; it is imported into build/bench, never copied into the project.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ -f build-windows/CMakeCache.txt ]; then
    cmake --build build-windows --target bench_startup_win vadem
fi

out=build/bench
mkdir -p "$out"
log="$out/bench.log"
exec > >(tee "$log") 2>&1

engine() {  # engine TITLE DATA_FOLDER
    # 0.1 s a figure (thousands of our scans, dozens of SQLite's): two registers of 50 searches
    # with four figures each in a few minutes.
    (cd build && VADEM_BENCH_DATA="$2" ./bin/bench_engine --benchmark_repetitions=5 \
        --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
        --benchmark_format=json) >"$out/engine-$1.json"
    python3 bench/report.py "$out/engine-$1.json" "engine, $1: "
}

echo "== Engine on the sample register (13,000 rows): medians of 5 repetitions of 0.1 s"
engine sample "$PWD/build/data"

real=../shared/real-registers/sa/register.csv
echo
if [ -f "$real" ]; then
    echo "== Engine on the real published register ($real, imported into $out/real-data)"
    rm -rf "$out/real-data"
    build/bin/vadem-data import "$real" "$out/real-data" >/dev/null
    engine "real register" "$PWD/$out/real-data"
else
    echo "== Engine on the real published register: skipped ($real is absent)"
fi

echo
echo "== One trade-name search through the window model beside the sqlite3 shell"
python3 bench/model_vs_sqlite3.py build resources/sample-register.csv

echo
echo "== diff of two 13,000-row registers, beside reading one register (medians of 5)"
(cd build && ./bin/bench_diff --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
echo
echo "== Updating the register from the program, beside a plain import of the same file"
(cd build && ./bin/bench_update 21)

echo
echo "== the published list (7,359 rows) from CSV and from a workbook, beside a plain import (medians of 5)"
(cd build && ./bin/bench_published --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
if [ -x build/bin/bench_window ]; then
    echo
    echo "== Window: keystroke to painted list, real widgets"
    (cd build && ../scripts/xrun.sh ./bin/bench_window)
fi
if [ -x build/bin/bench_startup ]; then
    echo
    echo "== Start-up: process start to first paint of the main window, beside a bare Qt window"
    # A warm start is some 40 ms and moves by a few between starts: 41 of each (four
    # seconds) steady the medians, where 15 left them a tenth apart between runs.
    (cd build && ../scripts/xrun.sh ./bin/bench_startup 41 2>/dev/null)
    echo "== The same, cold"
    (cd build && ../scripts/xrun.sh ./bin/bench_startup 15 --cold 2>/dev/null)
fi
if [ -f build-windows/bin/bench_startup_win.exe ]; then
    win() {
        (cd build-windows &&
            ../scripts/xrun.sh ../tests/windows/in-own-session.sh "$PWD/bench-prefix" ./wine-run \
                bin/bench_startup_win.exe "$@")
    }
    echo
    echo "== Start-up of vadem.exe under Wine (Wine is not Windows): process creation to first paint"
    win 15
    echo "== The same, cold (under Wine; Wine is not Windows)"
    win 15 --cold
fi

echo
echo "== Goals, each beside its same-run reference"
awk '/^== Goals/ {exit} /^== / {section = $0; next}
     /goal/ {if (section != shown) {print section; shown = section} print}' "$log"
