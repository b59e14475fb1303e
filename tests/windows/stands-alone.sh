#!/bin/sh
# Fails when a Windows program needs a DLL that Windows itself does not ship (the C++
# runtime, libgcc, winpthread): each .exe must run copied alone onto a PC.
#   stands-alone.sh OBJDUMP FILE...
set -eu
objdump=$1
shift
status=0
for f in "$@"; do
    foreign=$("$objdump" -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' |
        grep -vxE 'kernel32\.dll|user32\.dll|gdi32\.dll|comctl32\.dll|shell32\.dll|advapi32\.dll|psapi\.dll|msvcrt\.dll|api-ms-win-.*\.dll|ole32\.dll|shlwapi\.dll|ws2_32\.dll|bcrypt\.dll|ntdll\.dll|comdlg32\.dll|imm32\.dll|uxtheme\.dll|version\.dll' || true)
    if [ -n "$foreign" ]; then
        echo "$f needs DLLs Windows does not ship: $foreign"
        status=1
    else
        echo "$f: only Windows' own DLLs"
    fi
done
exit $status
