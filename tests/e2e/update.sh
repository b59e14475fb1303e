#!/usr/bin/env bash
# Updating the register from the real program under a real X server, by keyboard alone:
# Ctrl+O opens the file dialog, the path is typed, the preview shows what changes, Enter
# updates, Ctrl+P lists the prices that moved, Ctrl+Shift+Z undoes (Enter answers Yes).
# Runs in a folder of its own on a copy of a register, never on the build's sample.
# Screenshots are kept for a look (the README shows the preview's).
# Usage: update.sh BUILD_DIR SOURCE_DIR   (run through scripts/xrun.sh)
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
shots="$build/e2e-update-screenshots"
work="$build/e2e-update"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"
cd "$work"

fail() { echo "e2e-update: $*" >&2; exit 1; }
# The first visible window whose name matches, waited for: a window closing meanwhile makes
# a search fail now and then (BadWindow), which is no answer.
window() {
    local w
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    fail "no window named like '$1'"
}
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# The pharmacy's register, and the newer list it received.
"$build/bin/vadem-data" import "$src/tests/scenarios/update/a.csv" data >/dev/null 2>&1 ||
    fail "no register to start from"
cp "$src/tests/scenarios/update/b.csv" "$work/new-list.csv"

"$build/bin/vadem" >"$shots/vadem.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(window 'VADEM 12')
sleep 1
xdotool mousemove --window "$main" 181 509 click 1   # Command7: the intro goes
sleep 0.7
xdotool windowactivate --sync "$main"

xdotool key --clearmodifiers ctrl+o
dialog=$(window 'Update the register: the file received')
sleep 1
xdotool type --delay 40 "$work/new-list.csv"
xdotool key Return
preview=$(window 'Update the register$')
sleep 1
import -window "$preview" "$shots/01-preview.png"
[ -n "$dialog" ] || fail "no file dialog"
xdotool windowactivate --sync "$preview"
xdotool key Return                # the update button has the focus
sleep 1.5
gone 'Update the register$' || fail "the preview is still open"
[ -f "$work/data.previous/TX" ] || fail "the replaced register was not kept"
grep -q 'AMLOR' <(strings "$work/data/TX") || fail "the register was not updated"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+p
sleep 1
xdotool key Down                  # from the trade-name box into the list: the first product
sleep 1
import -window "$main" "$shots/02-prices-moved.png"

xdotool key --clearmodifiers ctrl+shift+z
box=$(window '^Vadem$')
sleep 0.5
import -window "$box" "$shots/03-undo-question.png"
xdotool windowactivate --sync "$box"
xdotool key Return                # Yes
sleep 1.5
grep -q 'AMLOR' <(strings "$work/data/TX") && fail "undo did not put the earlier register back"
grep -q 'AMLOR' <(strings "$work/data.previous/TX") || fail "the undone register was not kept"
kill -0 "$pid" 2>/dev/null || fail "the program is gone"
shot() { import -window root "$shots/$1.png"; }
shot 04-after-undo

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with status $?"
trap - EXIT
echo "e2e-update: passed; screenshots in $shots"
