#!/usr/bin/env bash
# Builds the program, prepares the sample register in build/data and starts the program
# from the folder that holds it (the program reads data/ in its working directory).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target vadem vadem-data sample_data

cd build
exec ./bin/vadem "$@"
