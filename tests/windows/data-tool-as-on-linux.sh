#!/bin/bash
# The Windows data tool run as a user runs it, under Wine, from a folder with an Arabic name:
# the register it writes is byte for byte the Linux tool's, its export is the Linux export
# (CR LF line ends on both), and what it prints to a pipe is UTF-8 with LF line ends.
#   data-tool-as-on-linux.sh EMULATOR TOOL.exe LINUX_BUILD_DIR SAMPLE_CSV WORKDIR
# Exits 77 (skipped) when no Linux build is given or it has no data tool.
set -euo pipefail
emulator=$1 tool=$2 linux=$3 sample=$4 work=$5

rm -rf "$work"
folder="$work/سجل الأدوية"
mkdir -p "$folder"
cp "$sample" "$folder/register.csv"
fail() { echo "FAIL: $*"; exit 1; }

cd "$folder"
"$emulator" "$tool" import register.csv data >out.txt 2>err.txt || fail "import: $(cat err.txt)"
grep -q $'\r' out.txt && fail "import printed CR to a pipe"
# The folder it wrote, named in full: the Arabic name comes out whole.
expected='سجل الأدوية\data.'
grep -qF "$expected" out.txt || fail "import said: $(cat out.txt)"
# An absolute Arabic path on the command line reaches the tool whole.
"$emulator" "$tool" check "$folder/data" >check.txt || fail "check: $(cat check.txt)"
"$emulator" "$tool" export data >win.csv || fail "export failed"
[ "$(head -c 41 win.csv | tail -c 2 | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "export's header line does not end with CR LF"
"$emulator" "$tool" import win.csv again >/dev/null || fail "re-import of the export"
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do
    cmp -s "data/$f" "again/$f" || fail "$f differs after export and import"
done

if [ -z "$linux" ] || [ ! -x "$linux/bin/vadem-data" ]; then
    echo "no Linux build of the data tool at '$linux': not compared with Linux"
    exit 77
fi
"$linux/bin/vadem-data" import register.csv linux >/dev/null
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do
    cmp "data/$f" "linux/$f" || fail "$f differs from the Linux tool's"
done
"$linux/bin/vadem-data" export linux >linux.csv
cmp win.csv linux.csv || fail "the export differs from the Linux tool's"
echo "the Windows tool writes and exports exactly what the Linux tool does"
