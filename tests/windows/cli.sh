#!/usr/bin/env bash
# vadem.exe from a console: --help and --version answer before any window, an unknown
# option exits 2 and is named back whole, in UTF-8 to a pipe. (The missing register is the end-to-end test's: its box needs a screen.)
#   cli.sh EMULATOR VADEM.EXE
set -u
emulator=$1 bin=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY "$emulator" "$bin" --help 2>&1) || fail "--help exited $?"
[[ "$out" == usage:* ]] || fail "--help printed: $out"
out=$(env -u DISPLAY "$emulator" "$bin" --version 2>&1 | tr -d '\r') || fail "--version exited $?"
[[ "$out" =~ ^vadem\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
env -u DISPLAY "$emulator" "$bin" --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option did not exit 2"
# Not in the ANSI code page: a narrow conversion would print question marks.
err=$(env -u DISPLAY "$emulator" "$bin" --بحث 2>&1 >/dev/null)
[[ "$err" == "vadem: unknown option --بحث"* ]] || fail "an Arabic option came back as: $err"
[[ "$err" != *$'\r'* ]] || fail "CR printed to a pipe"
echo "1 passed, 0 failed"
