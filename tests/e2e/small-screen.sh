#!/usr/bin/env bash
# The real program on a 1366x768 screen at 150 % (run through scripts/xrun.sh with
# XRUN_SCREEN=1366x768x24): the main window, too large at that scale, shrinks as a whole
# and lies within the screen; the intro panel's button, the only way in, is reached and
# the search box under it types. Screenshots are kept for a look.
# Usage: small-screen.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
shots="$build/e2e-small-screen"
rm -rf "$shots"
mkdir -p "$shots"
cd "$build"

fail() { echo "small-screen: $*" >&2; exit 1; }
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }

QT_SCALE_FACTOR=1.5 ./bin/vadem >"$shots/vadem.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(xdotool search --sync --onlyvisible --name 'VADEM 12' | head -n1)
sleep 1.5
import -window root "$shots/01-start.png"
read -r x y w h <<<"$(geometry "$main")"
# The client area, in screen pixels, within the screen and never cut off.
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1366 ] && [ $((y + h)) -le 768 ] ||
    fail "the window at $x,$y ${w}x$h does not fit the 1366x768 screen"
# Shrunk as a whole: the designed 722x546 keeps its proportions.
[ $((w * 546 / 722 - h)) -ge -2 ] && [ $((w * 546 / 722 - h)) -le 2 ] ||
    fail "the window is ${w}x$h, not in the designed proportions"

# Points of the design (722x546 client pixels) where the shrunk window has them.
at() { echo $(($1 * w / 722)) $(($2 * h / 546)); }
xdotool mousemove --window "$main" $(at 181 509) click 1   # Command7: the intro goes
sleep 0.6
import -window "$main" "$shots/02-intro-gone.png"
xdotool mousemove --window "$main" $(at 158 126) click 1   # Text1
sleep 0.3
import -window "$main" "$shots/before-typing.png"
xdotool type --delay 80 "amo"
sleep 0.7
import -window "$main" "$shots/03-typed.png"
changed=$(compare -metric AE "$shots/before-typing.png" "$shots/03-typed.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "typing changed nothing on screen ($changed pixels)"
kill -0 "$pid" 2>/dev/null || fail "the program is gone"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with status $?"
trap - EXIT
echo "small-screen: passed; screenshots in $shots"
