#!/bin/sh
# Fails when a Windows program holds an aligned move of a 32-byte vector to or from memory:
# the stack is aligned to 16 bytes only there, so a spilled vector could fault.
#   no-aligned-avx-moves.sh OBJDUMP FILE...
set -eu
objdump=$1
shift
status=0
for f in "$@"; do
    hits=$("$objdump" -d --no-show-raw-insn "$f" |
        grep -E '\s(vmovdqa(32|64)?|vmovap[sd]|vmovnt(dq|p[sd]|dqa))\s' | grep -E '%[yz]mm' | grep -F '(' || true)
    if [ -n "$hits" ]; then
        echo "$f: aligned 32-byte vector moves with a memory operand:"
        echo "$hits" | head -20
        status=1
    else
        echo "$f: none"
    fi
done
exit $status
