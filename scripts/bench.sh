#!/usr/bin/env bash
# Builds the benchmarks and prints the figures: every scan against SQLite and the memcpy
# floor (engine), one search through the window model beside the sqlite3 shell,
# keystroke-to-paint percentiles in the real window, and start-up.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

out=build/bench
mkdir -p "$out"
echo "== Engine: medians of 5 repetitions over the sample register (13,000 rows)"
(cd build && ./bin/bench_engine --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json) >"$out/engine.json"
python3 bench/report.py "$out/engine.json"

echo
echo "== One trade-name search through the window model beside the sqlite3 shell"
python3 bench/model_vs_sqlite3.py build resources/sample-register.csv

echo
echo "== diff of two 13,000-row registers, beside reading one register (medians of 5)"
(cd build && ./bin/bench_diff --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
echo "== Updating the register from the program, beside a plain import of the same file"
(cd build && ./bin/bench_update --benchmark_repetitions=3 --benchmark_report_aggregates_only=true)

echo "== the published list (7,359 rows) from CSV and from a workbook, beside a plain import (medians of 5)"
(cd build && ./bin/bench_published --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
if [ -x build/bin/bench_window ]; then
    echo
    echo "== Window: keystroke to painted list, real widgets"
    (cd build && ../scripts/xrun.sh ./bin/bench_window)
fi
if [ -x build/bin/bench_startup ]; then
    echo
    echo "== Start-up: process start to first paint of the main window"
    (cd build && ../scripts/xrun.sh ./bin/bench_startup)
fi
if [ -f build-windows/bin/bench_startup_win.exe ]; then
    echo
    echo "== Start-up of vadem.exe under Wine (not Windows): process creation to first paint"
    (cd build-windows &&
        ../scripts/xrun.sh ../tests/windows/in-own-session.sh "$PWD/bench-prefix" ./wine-run \
            bin/bench_startup_win.exe)
fi
