#!/usr/bin/env bash
# The Windows program at a counter, under Wine on a real X server (Xvfb + openbox, through
# scripts/xrun.sh), by real X input: a click into the purple "part of trade name" box sends
# the focus to the price box, and what is typed then shows there and in the status line;
# Esc closes the campaign window; a second start brings the running window back instead of
# opening another. Screenshots are kept in BUILD_DIR/e2e-counter-screenshots/ for a look.
#   e2e-counter.sh BUILD_DIR PROGRAM WINE   (run in BUILD_DIR, whose data/ is the sample)
set -euo pipefail
build=$(cd "$1" && pwd)
program=$2
shots="$build/e2e-counter-screenshots"
work="$build/e2e-counter"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
wine=$3

fail() { echo "e2e-counter: $*" >&2; exit 1; }
shot() { import -window "$1" "$shots/$2.png"; }
# A part of a window's picture: its crop geometry WxH+X+Y, as PNG.
part() { import -window "$1" -crop "$2" +repage "$work/$3.png"; }
changed() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }

"$wine" wineboot --init >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'DejaVu Sans' /f >/dev/null 2>&1

(cd "$build" && "$wine" "$program" >"$work/vadem.log" 2>&1) &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(xdotool search --sync --onlyvisible --name 'VADEM 12' | head -n1)
sleep 2
xdotool windowactivate --sync "$main"
xdotool key space # the intro goes
sleep 0.7
shot "$main" 01-start

# The purple box (TextPriceTrade, 1770,285 in Picture2 at 7245,2745: pixels 601,202 at 96
# dpi): its GotFocus sends the focus to the price box (Text3, 105,285: pixels 490,202).
price="100x23+492+204"
purple="100x23+603+204"
part "$main" "$price" price-before
part "$main" "$purple" purple-before
xdotool mousemove --window "$main" 650 215 click 1
sleep 0.7
xdotool type --delay 150 "48.25"
sleep 1
shot "$main" 02-typed-after-purple-click
part "$main" "$price" price-after
part "$main" "$purple" purple-after
[ "$(changed price-before price-after)" -gt 40 ] || fail "nothing typed shows in the price box"
[ "$(changed purple-before purple-after)" -lt 40 ] || fail "the purple box changed: the text went there"
# The status line names the price typed, count included (Picture11 at 12,516).
part "$main" "700x24+14+518" status
convert "$work/status.png" -fill black +opaque 'rgb(255,255,255)' -fill white -opaque 'rgb(255,255,255)' \
    -format '%[fx:round(mean*w*h)]' info: >"$work/status-ink"
[ "$(cat "$work/status-ink")" -gt 300 ] || fail "no status line after typing ($(cat "$work/status-ink") white pixels)"

# The campaign window: opened and closed again, the main window types English.
xdotool mousemove --window "$main" 83 388 click 1 # Command5
campaign=$(xdotool search --sync --onlyvisible --name 'الروشته' | head -n1)
sleep 1.5
shot "$campaign" 03-campaign
xdotool windowactivate --sync "$campaign"
xdotool key Escape # Esc on the menu closes it
sleep 1
xdotool search --onlyvisible --name 'الروشته' >/dev/null 2>&1 && fail "Esc left the campaign window open"

# A second start, the first minimised: the first comes back, no second window opens.
xdotool windowminimize --sync "$main"
(cd "$build" && timeout 30 "$wine" "$program" >"$work/second.log" 2>&1) || fail "the second start ended with status $?"
sleep 1
[ "$(xdotool search --onlyvisible --name 'VADEM 12' | wc -l)" -eq 1 ] || fail "a second start opened a second window"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "the running window stayed minimised"
shot "$main" 04-after-second-start

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end with its window"
wait "$pid" || fail "the program ended with status $?"
trap - EXIT
wineserver -k 2>/dev/null || true
echo "e2e-counter: passed; screenshots in $shots"
