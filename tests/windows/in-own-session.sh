#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own, and waits for that Wine session
# to end, so that the next run starts one on whatever display it is given.
#   in-own-session.sh PREFIX EMULATOR PROGRAM [ARGS...]
prefix=$1
shift
export VADEM_WINEPREFIX="$prefix"
"$@"
status=$?
WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
exit $status
