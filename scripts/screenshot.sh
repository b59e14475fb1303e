#!/usr/bin/env bash
# Runs the program under Xvfb with openbox and takes PNG screenshots of the screen:
#   00-no-register.png  started where there is no data/: the message box, then status 1
#   01-start.png     the window at start, the intro panel in front
#   02-search.png    after Command7 and typing "am" into Text1
#   03-detail.png    after clicking the first entry of the result list
#   04-campaign.png  the campaign window opened by Command5 (top-most, Arabic layout)
#   04-questions.png its questions panel, opened by the first topic
#   05-arabic.png    back in the main window (closing the campaign gave back English),
#                    Alt+Shift, then keys typed into Text2 in the Arabic layout
#
# Usage: scripts/screenshot.sh [OUTPUT_DIR] [WORK_DIR]
#   OUTPUT_DIR  where the PNGs go (default build/screenshots)
#   WORK_DIR    folder whose data/ holds the register (default build, the sample register)
# The program is build/bin/vadem unless VADEM_BIN names another one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)"
work="$(cd "${2:-$root/build}" && pwd)"
bin="${VADEM_BIN:-$root/build/bin/vadem}"
display="${SCREENSHOT_DISPLAY:-:97}"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# -noreset: Xvfb would otherwise reset its keymap whenever the last client leaves.
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

shot() { import -window root "$out/$1"; echo "$out/$1"; }
# Clicks at a point of a window's client area, in pixels.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.6; }

empty="$(mktemp -d)"
(cd "$empty" && exec "$bin") >"$out/vadem-no-register.log" 2>&1 &
failing=$!
xdotool search --sync --onlyvisible --name '^Vadem$' >/dev/null
sleep 1
shot 00-no-register.png
xdotool key Return
status=0
wait "$failing" || status=$?
rmdir "$empty"
echo "without a register the program ended with status $status"
[ "$status" -eq 1 ]

cd "$work"
"$bin" >"$out/vadem.log" 2>&1 &
pids+=($!)

main=$(xdotool search --sync --onlyvisible --name 'VADEM 12' | head -n1)
sleep 1.5

shot 01-start.png

# Command7 in the intro panel: panel at (4, 85), button at (-1, 396), 357 x 57.
click "$main" 181 509
# Text1 in the search bar: (110, 113), 96 x 26.
click "$main" 158 126
xdotool type --delay 120 "am"
sleep 0.8
shot 02-search.png

# The first entry of List1: the list at (10, 195).
click "$main" 80 206
shot 03-detail.png

# Command5 opens the campaign window: (10, 372), 146 x 32.
click "$main" 83 388
campaign=$(xdotool search --sync --onlyvisible --name 'الروشته' | head -n1)
sleep 1
shot 04-campaign.png

# MainLLL(0) in the menu panel: (49, 55), 186 x 22. Esc closes the panel again.
click "$campaign" 142 66
shot 04-questions.png
xdotool key Escape
sleep 0.5

# Closing it gives back the layout in force when it opened (English); Alt+Shift switches
# to Arabic, and the keys of "lhg" type Arabic letters in Text2.
xdotool windowactivate --sync "$campaign" 2>/dev/null || true
xdotool key alt+F4
sleep 0.8
xdotool windowactivate --sync "$main" 2>/dev/null || true
# Text2: (208, 113), 81 x 26.
click "$main" 248 126
xdotool key alt+shift
xdotool type --delay 120 "lhg"
sleep 0.8
shot 05-arabic.png
