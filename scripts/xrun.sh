#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb, -noreset) with the openbox window manager,
# then stops both. Usage: scripts/xrun.sh COMMAND [ARGS...]
# XRUN_SCREEN sets the screen (default 1280x1024x24).
set -euo pipefail

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "xrun: no free display" >&2; exit 1; }

Xvfb "$display" -screen 0 "${XRUN_SCREEN:-1280x1024x24}" -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY="$display"
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.3
unset QT_QPA_PLATFORM
"$@"
