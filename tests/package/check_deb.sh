#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks
# that every file is in place and the desktop entry is valid.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
cd "$build"
rm -rf package
cpack -G DEB >/dev/null
deb=$(ls package/vadem_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

fail=0
need() { [ -e "$root/$1" ] || { echo "missing in package: $1"; fail=1; }; }
need usr/bin/vadem
need usr/bin/vadem-data
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do need "usr/share/vadem/data/$f"; done
need usr/share/applications/vadem.desktop
need usr/share/icons/hicolor/scalable/apps/vadem.svg
for s in 16 24 32 48 64 128 256; do need "usr/share/icons/hicolor/${s}x${s}/apps/vadem.png"; done

desktop-file-validate "$root/usr/share/applications/vadem.desktop" || fail=1
grep -qx 'Path=/usr/share/vadem' "$root/usr/share/applications/vadem.desktop" || { echo "Path= is not the data folder"; fail=1; }
grep -qx 'Exec=/usr/bin/vadem' "$root/usr/share/applications/vadem.desktop" || { echo "Exec= is wrong"; fail=1; }
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "no Qt dependency"; fail=1; }
# The installed register is the one the program reads: 13000 records of 128 bytes.
[ "$(stat -c %s "$root/usr/share/vadem/data/TX")" -eq $((13000 * 128)) ] || { echo "TX is not a full register file"; fail=1; }
# The tool in the package reads the installed register cleanly.
"$root/usr/bin/vadem-data" check "$root/usr/share/vadem/data" >/dev/null || { echo "installed register does not check clean"; fail=1; }
file "$root/usr/bin/vadem" | grep -q ELF || fail=1
exit $fail
