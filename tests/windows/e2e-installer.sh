#!/usr/bin/env bash
# The Windows installer and program end to end, under Wine on a real X server (Xvfb +
# openbox, through scripts/xrun.sh): a fresh Wine prefix; the installer installs silently,
# the sample beside the program and no register; the installed vadem.exe, started through
# its Start-menu shortcut, offers the sample at its first start and marks it SAMPLE in its
# title; real X key events typed into the trade-name box change the list; the campaign
# window opens at its place and stays on top; the program ends cleanly; a register
# imported with vadem-data.exe into the default place (%ProgramData%\Vadem\data) is shown
# unmarked and survives, byte for byte, installing again, a higher version and a silent
# uninstall; a missing register in a folder the user chose gives its message and status 1;
# the portable zip's program finds the register beside it from any working folder and
# offers the sample when there is none. Screenshots are kept in
# build-windows/e2e-screenshots/ for a look.
#   e2e-installer.sh BUILD_DIR WINE
set -euo pipefail
build=$(cd "$1" && pwd)
wine=$2
version=$(sed -n 's/^project(vadem VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
setup="$build/package/vadem-setup-$version.exe"
[ -f "$setup" ] || { echo "no installer at $setup"; exit 1; }
shots="$build/e2e-screenshots"
work="$build/e2e-windows"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
installed="$WINEPREFIX/drive_c/Program Files/Vadem"
home="$WINEPREFIX/drive_c/ProgramData/Vadem"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vadem.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vadem'

fail() { echo "e2e-windows: $*" >&2; exit 1; }
# The first visible window whose name matches, waited for: a window closing meanwhile makes
# a search fail now and then (BadWindow), which is no answer.
window() {
    local w
    for _ in $(seq 300); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    echo "e2e-windows: no window named like '$1'" >&2
    return 1
}
shot() { import -window root "$shots/$1.png"; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.7; }
size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# Pixels of exactly this colour in a window's picture.
pixels() {
    import -window "$1" "$work/count.png"
    convert "$work/count.png" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

"$wine" wineboot --init >/dev/null 2>&1
# Wine's own Tahoma, the face of its message boxes, has no Arabic letters (Windows' has):
# a face that carries both stands in for it, so that the screenshots show the message.
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'DejaVu Sans' /f >/dev/null 2>&1

# --- Install
"$wine" "$setup" /S || fail "the installer ended with status $?"
for f in vadem.exe vadem-data.exe uninstall.exe; do
    [ -f "$installed/$f" ] || fail "not installed: $f"
done
cmp -s "$installed/vadem.exe" "$build/package/stage/vadem.exe" || fail "the installed program is not the packaged one"
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do
    cmp -s "$installed/sample/$f" "$build/data/$f" || fail "the installed sample's $f differs"
done
[ -e "$installed/data" ] && fail "the installer put a register beside the program"
[ -d "$home" ] || fail "no register home $home"
[ -e "$home/data/TX" ] && fail "the installer put a register into the register's home"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The shortcut starts the program in its install folder.
strings -el "$shortcut" | grep -qxF 'C:\Program Files\Vadem' ||
    fail "the shortcut's working folder is not the install folder"
"$wine" reg query "$key" /v UninstallString 2>/dev/null | grep -qF 'C:\Program Files\Vadem\uninstall.exe' ||
    fail "no uninstaller registered"

# --- The installed program's first start, through its shortcut: no register yet; Yes (the
# default button) chooses the file received, No opens the sample, marked in the title
"$wine" start /wait /unix "$shortcut" >"$work/vadem.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
box=$(window '^Vadem$')
sleep 1
shot 00-first-start
xdotool windowactivate --sync "$box"
xdotool key Tab Return
main=$(window '^SAMPLE: .*VADEM 12')
sleep 2
[ "$(size "$main")" = "722x546" ] || fail "main window is $(size "$main"), not 722x546"
shot 01-start

xdotool windowactivate --sync "$main"
xdotool key space                # the intro's button has the keyboard: the intro goes
sleep 0.7
import -window "$main" "$shots/02-before-typing.png"
xdotool type --delay 120 "am"
sleep 1
import -window "$main" "$shots/03-typed.png"
changed=$(compare -metric AE "$shots/02-before-typing.png" "$shots/03-typed.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "typing changed nothing on screen ($changed pixels)"
# A search that finds nothing: the list shows the notice in red.
red=$(pixels "$main" 'rgb(255,0,0)')
xdotool type --delay 120 "zq"
sleep 1
shot 04-not-found
red2=$(pixels "$main" 'rgb(255,0,0)')
[ "$red2" -gt $((red + 200)) ] || fail "no red notice in the list ($red then $red2 red pixels)"
xdotool key BackSpace BackSpace BackSpace BackSpace
sleep 0.5
# Arabic letters as X key events (what an Arabic keyboard sends): Wine turns them into the
# characters, which the search takes (no trade name of the sample is Arabic: the notice).
red=$(pixels "$main" 'rgb(255,0,0)')
xdotool type --delay 150 "بن"
sleep 1
shot 04b-arabic-typed
red2=$(pixels "$main" 'rgb(255,0,0)')
[ "$red2" -gt $((red + 200)) ] || fail "Arabic typing did not search ($red then $red2 red pixels)"
xdotool key BackSpace BackSpace
sleep 0.5

# --- The campaign window: at its place, above the main window even when that is active
click "$main" 83 388             # Command5
campaign=$(window 'الروشته')
sleep 1.5
shot 05-campaign
[ "$(size "$campaign")" = "672x541" ] || fail "campaign window is $(size "$campaign"), not 672x541"
xprop -id "$campaign" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "campaign window is not kept on top"
click "$main" 700 300
top=$(stacking | awk '{print $NF}')
[ "$((top))" -eq "$((campaign))" ] || fail "campaign window is not on top after the main window was activated"
shot 06-campaign-on-top
click "$campaign" 142 66         # MainLLL(0): the questions panel
shot 07-questions
xdotool windowactivate --sync "$campaign"
xdotool key --clearmodifiers alt+F4
sleep 1
xdotool search --onlyvisible --name 'الروشته' >/dev/null 2>&1 && fail "campaign window still open"

# --- Closing the last window ends the program cleanly
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end with its last window"
wait "$pid" || fail "the program ended with status $?"
trap - EXIT

# --- The first register from the program, as a new user brings it in: the first start's Yes
# opens the file dialog; the authority's December list as published, its columns (Enter),
# the question whether to mend its cells (Yes), the preview (Enter): the register is in the
# home and shown unmarked. (Taken away again after, for the import below.)
real="$(cd "$(dirname "$0")/../.." && pwd)/../shared/real-registers/sa/raw/SFDAMapping-ed54_07Dec2025.csv"
if [ -f "$real" ]; then
    "$wine" start /wait /unix "$shortcut" >"$work/vadem-first.log" 2>&1 &
    pid=$!
    trap 'kill $pid 2>/dev/null || true' EXIT
    box=$(window '^Vadem$')
    sleep 1
    xdotool windowactivate --sync "$box"
    xdotool key Return                # Yes: the file received
    dialog=$(window 'the file received')
    sleep 1
    xdotool type --delay 20 "$(winepath -w "$real" 2>/dev/null)"
    xdotool key Return
    columns=$(window 'Columns of the file')
    sleep 1.5
    shot 07b-first-columns
    xdotool windowactivate --sync "$columns"
    xdotool key Return                # the guessed columns
    question=$(window '^Vadem$')
    sleep 1
    shot 07c-first-mend
    xdotool windowactivate --sync "$question"
    xdotool key Return                # Yes: mend the cells
    preview=$(window 'Update the register$')
    sleep 1.5
    shot 07d-first-preview
    xdotool windowactivate --sync "$preview"
    xdotool key Return
    main=$(window '^VADEM 12')
    sleep 1.5
    shot 07e-first-register
    [ -f "$home/data/TX" ] || fail "the first register did not reach $home/data"
    [ -e "$home/data.previous" ] && fail "a first register kept something beside it"
    grep -q 'EYLEA' <(strings "$home/data/TX") || fail "the first register is not the December list"
    xdotool windowactivate --sync "$main"
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid" || fail "the program ended with status $? after the first register"
    trap - EXIT
    rm -rf "$home/data" "$home/.data.origins" "$home/data.mappings"
    mkdir "$home/data"
fi

# --- A register of the pharmacy's, imported where the program reads it (no folder given)
cat >"$work/own.csv" <<'CSV'
TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX
OWNPRODUCT 10MG TAB,paracetamol,12.50,20,tab,ZENECA-UK,,2010,1,Local
OTHERPRODUCT SYRUP,ibuprofen,7.25,1,syr,ZENECA-UK,,2011,2,Local
CSV
(cd "$work" && "$wine" "$installed/vadem-data.exe" import own.csv >"$work/import.out" 2>"$work/import.err") ||
    fail "importing into the default place failed: $(cat "$work/import.err")"
grep -qF 'C:\ProgramData\Vadem\data' "$work/import.err" || fail "the tool did not say which folder: $(cat "$work/import.err")"
[ -f "$home/data/TX" ] || fail "the import did not reach $home/data"
cp -r "$home/data" "$work/imported"
same_register() {
    for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do
        cmp -s "$home/data/$f" "$work/imported/$f" || fail "after $1 the register's $f is not the imported one"
    done
}

# --- At 150 %: the program draws its design at the screen's density, not scaled up
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w 2>/dev/null || true
(cd "$installed" && "$wine" vadem.exe >"$work/vadem150.log" 2>&1) &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The pharmacy's own register: no mark.
main=$(window '^VADEM 12')
sleep 2
[ "$(size "$main")" = "1083x819" ] || fail "at 150 % the main window is $(size "$main"), not 1083x819"
xdotool windowactivate --sync "$main"
xdotool key space
sleep 0.7
xdotool type --delay 120 "am"
sleep 1
shot 08-at-150-percent
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program at 150 % ended with status $?"
trap - EXIT
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w 2>/dev/null || true

# --- Updating the register from the program, by keyboard: Ctrl+O, the system's file
# dialog, the path typed, the preview, Enter; the register replaced is kept beside it
cp "$(dirname "$0")/../scenarios/update/b.csv" "$work/new-list.csv"
(cd "$installed" && "$wine" vadem.exe >"$work/vadem-update.log" 2>&1) &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(window '^VADEM 12')
sleep 1.5
xdotool windowactivate --sync "$main"
xdotool key space                 # the intro goes
sleep 0.5
xdotool key --clearmodifiers ctrl+o
dialog=$(window 'the file received')
sleep 1
xdotool type --delay 30 "$(winepath -w "$work/new-list.csv" 2>/dev/null)"
xdotool key Return
preview=$(window 'Update the register$')
sleep 1.5
shot 08b-update-preview
xdotool windowactivate --sync "$preview"
xdotool key Return                # the update button has the focus
sleep 2
[ -f "$home/data.previous/TX" ] || fail "the register replaced by the update was not kept"
cmp -s "$home/data.previous/TX" "$work/imported/TX" || fail "data.previous is not the register replaced"
grep -q AMLOR <(strings "$home/data/TX") || fail "the update did not reach the register"
shot 08c-updated
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with status $? after the update"
trap - EXIT
rm -rf "$work/imported"
cp -r "$home/data" "$work/imported"

# --- Installing again, and a higher version, keep the register; the sample is refreshed
"$wine" "$setup" /S || fail "installing again ended with status $?"
same_register "installing again"
makensis -V1 -DVERSION=99.0.0 -DBINDIR="$build/package/stage" -DDATADIR="$build/data" \
    -DICON="$build/app/windows/vadem.ico" -DOUTFILE="$work/vadem-setup-99.0.0.exe" \
    "$(dirname "$0")/../../packaging/windows/vadem.nsi" >/dev/null || fail "no higher-version installer"
"$wine" "$work/vadem-setup-99.0.0.exe" /S || fail "the upgrade ended with status $?"
same_register "an upgrade"
"$wine" reg query "$key" /v DisplayVersion 2>/dev/null | grep -qF 99.0.0 || fail "the upgrade is not registered"

# --- Without its register, in a folder the user chose: the message in Arabic and English,
# status 1 (data in the working folder wins, even empty)
mkdir -p "$work/empty/data"
(cd "$work/empty" && "$wine" "$installed/vadem.exe" >"$work/missing.out" 2>"$work/missing.err") &
pid=$!
box=$(window '^Vadem$')
sleep 1
shot 09-missing-register
xdotool windowactivate --sync "$box"
xdotool key Return
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "a missing register ended the program with status $status, not 1"
grep -q 'The drug register could not be loaded' "$work/missing.err" || fail "no English message"
grep -q 'تعذر تحميل سجل الادوية' "$work/missing.err" || fail "no Arabic message"

# --- Uninstall: the program goes, the register stays (the uninstaller finishes from a copy
# of itself)
"$wine" "$installed/uninstall.exe" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ -e "$installed" ] && fail "left behind: $(cd "$installed" && find . | head)"
[ -e "$shortcut" ] && fail "the shortcut is still there"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller is still registered"
same_register "a silent uninstall"
# What is left is the pharmacy's; the portable program below starts on a PC without it.
mv "$home" "$work/home-kept"
# --- The portable zip: unpacked anywhere, no register yet: the sample is offered; with a
# register in data\ beside the program, started from another folder, it shows that one
unzip -q "$build/package/vadem-$version-windows-x64.zip" -d "$work/portable"
folder="$work/portable/vadem-$version-windows-x64"
for f in vadem.exe vadem-data.exe sample/GX sample/CX; do
    [ -f "$folder/$f" ] || fail "the zip lacks $f"
done
[ -e "$folder/data" ] && fail "the zip carries a register"
(cd "$work" && "$wine" "$folder/vadem.exe" >"$work/portable-first.log" 2>&1) &
pid=$!
box=$(window '^Vadem$')
sleep 1
shot 10-portable-first-start
xdotool windowactivate --sync "$box"
xdotool key Escape                # Cancel: the program ends without a register
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "declining the sample ended the portable program with status $status"
(cd "$work" && "$wine" "$folder/vadem-data.exe" import own.csv "$folder/data" >/dev/null 2>&1) ||
    fail "no register imported beside the portable program"
(cd "$work/empty/.." && "$wine" "$folder/vadem.exe" >"$work/portable.log" 2>&1) &
pid=$!
main=$(window '^VADEM 12')
sleep 1.5
shot 11-portable
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the portable program ended with status $?"

wineserver -k 2>/dev/null || true
echo "e2e-windows: passed; screenshots in $shots"
