#!/usr/bin/env bash
# The program from a terminal: --help and --version answer without a display, and a
# start-up without a register says why on standard error as well as in its message box.
set -u
bin="$1/bin/vadem"
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" --help 2>&1) || fail "--help exited $?"
[[ "$out" == usage:* ]] || fail "--help printed: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" --version 2>&1) || fail "--version exited $?"
[[ "$out" =~ ^vadem\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
env -u DISPLAY "$bin" --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option did not exit 2"

# No data/ here: the message names the files on standard error before its box shows (the
# box waits for a user, so the run is cut short once the message has been written).
err=$(QT_QPA_PLATFORM=offscreen timeout 10 "$bin" 2>&1 >/dev/null)
grep -q "data/GX: missing" <<<"$err" || fail "standard error lacks the missing file: $err"
grep -q "Folder: $scratch/data" <<<"$err" || fail "standard error lacks the folder: $err"
echo "1 passed, 0 failed"
