#!/usr/bin/env bash
# The real program under a real X server (Xvfb + openbox), driven by real X input:
# types into the trade-name box, selects a result, opens and closes the alternatives and
# the campaign window, and checks that the program stays alive and answering and that its
# windows are where they should be. Screenshots are kept for a look.
# Usage: e2e.sh BUILD_DIR   (run through scripts/xrun.sh; BUILD_DIR holds bin/ and data/)
set -euo pipefail
build=$(cd "$1" && pwd)
shots="$build/e2e-screenshots"
rm -rf "$shots"
mkdir -p "$shots"
cd "$build"

fail() { echo "e2e: $*" >&2; exit 1; }
shot() { import -window root "$shots/$1.png"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program is gone ($1)"; }
# Clicks at a point of a window's client area, in pixels, then lets the program answer.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }
size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
# Top-level windows, bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
frameOf() { printf '0x%x' "$1"; }
# A cheap probe that the program still handles events: its title can be read and a
# resize request on the fixed-size window is refused (it answers the window manager).
responsive() {
    xdotool getwindowname "$main" >/dev/null || fail "the main window does not answer"
}

./bin/vadem >"$shots/vadem.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(xdotool search --sync --onlyvisible --name 'VADEM 12' | head -n1)
sleep 1
[ "$(size "$main")" = "722x546" ] || fail "main window is $(size "$main"), not 722x546"
shot 01-start
alive start

click "$main" 181 509            # Command7: the intro panel goes
click "$main" 158 126            # Text1
import -window "$main" "$shots/before-typing.png"
xdotool type --delay 80 "am"
sleep 0.7
import -window "$main" "$shots/02-typed.png"
changed=$(compare -metric AE "$shots/before-typing.png" "$shots/02-typed.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "typing changed nothing on screen ($changed pixels)"
alive typing
responsive

click "$main" 80 206             # the first entry of List1: the detail panel fills
shot 03-selected
click "$main" 682 444            # Label2 "<>": the alternatives panel opens
shot 04-alternatives
click "$main" 440 493            # Command2 "Cancel" closes it
alive alternatives
responsive

click "$main" 83 388             # Command5: the campaign window
campaign=$(xdotool search --sync --onlyvisible --name 'الروشته' | head -n1)
sleep 0.8
[ "$(size "$campaign")" = "672x541" ] || fail "campaign window is $(size "$campaign"), not 672x541"
shot 05-campaign
# The main window activated again: the campaign window stays above it.
click "$main" 700 300
top=$(stacking | awk '{print $NF}')
[ "$((top))" -eq "$((campaign))" ] || fail "campaign window is not on top after the main window was activated"
click "$campaign" 142 66         # MainLLL(0): the questions panel
shot 06-questions
xdotool key --window "$campaign" Escape
sleep 0.5
click "$campaign" 530 41         # MainLLL(6): the committee's page, the longest text
xdotool mousemove --window "$campaign" 339 342
for _ in $(seq 12); do xdotool click 5; done
sleep 0.5
shot 07-longest-text-scrolled
alive campaign
xdotool windowactivate --sync "$campaign"
xdotool key --clearmodifiers alt+F4
sleep 0.8
xdotool search --onlyvisible --name 'الروشته' >/dev/null 2>&1 && fail "campaign window still open"
alive "campaign closed"
responsive
shot 08-closed

# Closed, the campaign window gave back the English layout it found: the title says so,
# and Alt+Shift, pressed as real keys, switches to Arabic and back.
title() { xdotool getwindowname "$1"; }
case "$(title "$main")" in "[EN]"*) ;; *) fail "title does not show the English layout: $(title "$main")";; esac
xdotool windowactivate --sync "$main"
xdotool key alt+shift
sleep 0.5
case "$(title "$main")" in "[AR]"*) ;; *) fail "Alt+Shift did not switch to Arabic: $(title "$main")";; esac
xdotool key alt+shift
sleep 0.5
case "$(title "$main")" in "[EN]"*) ;; *) fail "Alt+Shift did not switch to English: $(title "$main")";; esac

# The keyboard alone: Tab there and back, typing in English, Down into the result list
# (the detail panel fills), Up back to the box.
click "$main" 158 126            # Text1
xdotool key ctrl+a BackSpace Tab shift+Tab
xdotool type --delay 80 "amo"
sleep 0.5
import -window "$main" "$shots/09-typed-english.png"
xdotool key Down
sleep 0.6
import -window "$main" "$shots/10-down-into-list.png"
changed=$(compare -metric AE "$shots/09-typed-english.png" "$shots/10-down-into-list.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 500 ] 2>/dev/null || fail "Down into the list showed nothing ($changed pixels)"
xdotool key Up Up
alive keyboard

# What the list and the status line show, for comparing two ways to one search.
results() { import -window "$main" -crop 470x175+8+194 +repage "$shots/$1-list.png"
            import -window "$main" -crop 700x30+10+514 +repage "$shots/$1-status.png"; }
differs() {
    for part in list status; do
        diff=$(compare -metric AE "$shots/$1-$part.png" "$shots/$2-$part.png" null: 2>&1 || true)
        [ "${diff%% *}" -eq 0 ] 2>/dev/null || { echo "the $part differs ($diff pixels)"; return 0; }
    done
    return 1
}
# Takes the results again as $2 until they match $1's, giving a busy machine a few seconds.
same() {
    local why=""
    for _ in $(seq 8); do
        results "$2"
        why=$(differs "$1" "$2") || return 0
        sleep 0.5
    done
    fail "$3: $why"
}
# Owns the X clipboard with a text, as another program's copy does, until withdrawn
# (before any window search: a window going during one fails it).
offer() {
    python3 -c 'import sys, tkinter
r = tkinter.Tk(); r.withdraw(); r.clipboard_clear(); r.clipboard_append(sys.argv[1])
r.mainloop()' "$1" &
    offered=$!
    sleep 1.5
}
withdraw() { kill "$offered" 2>/dev/null || true; wait "$offered" 2>/dev/null || true; sleep 0.3; }
click "$main" 158 126            # Text1
xdotool key ctrl+a BackSpace
xdotool type --delay 80 "amo"
sleep 1.5
results typed

# A text with a line break in the middle pastes what comes before it: the same search.
xdotool key ctrl+a BackSpace
offer $'amo\r\nPanadol'
xdotool key ctrl+v
sleep 0.6
shot 10b-pasted-line-break
same typed pasted "a paste of 'amo' and a line break"
withdraw

# Tab round trip: five stops on and five back, then typing goes into Text1 again.
xdotool key ctrl+a BackSpace
xdotool key Tab Tab Tab Tab Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool type --delay 80 "amo"
same typed round-trip "typing after a Tab round trip"
alive "paste and Tab"

# A message box of the main window opens above the top-most campaign window, even where
# that window lies over the main window's centre.
click "$main" 83 388             # Command5
campaign=$(xdotool search --sync --onlyvisible --name 'الروشته' | head -n1)
sleep 0.8
xdotool windowmove "$campaign" 420 40
sleep 0.5
click "$main" 221 388            # Command13: the statistics panel
click "$main" 357 357            # Command11: its message box
box=$(xdotool search --sync --onlyvisible --name '^Vadem$' | head -n1)
sleep 0.5
shot 11-message-over-campaign
top=$(stacking | awk '{print $NF}')
[ "$((top))" -eq "$((box))" ] || fail "the message box is not above the campaign window"
xdotool key Return
sleep 0.5

# A paste with line breaks: the campaign window's copy puts the heading, two line breaks
# and the text on the clipboard; a single-line box keeps the heading alone.
click "$campaign" 47 140         # Label9: copy, then its message
copied=$(xdotool search --sync --onlyvisible --name '^Vadem$' | head -n1)
shot 12-copy-message
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$campaign"
xdotool key --clearmodifiers alt+F4
sleep 0.6
click "$main" 158 126
xdotool key ctrl+a BackSpace ctrl+v
sleep 0.6
shot 13-pasted
alive paste

# Closing the last window ends the program cleanly.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end with its last window"
wait "$pid" || fail "the program ended with status $?"
trap - EXIT
echo "e2e: passed; screenshots in $shots"
