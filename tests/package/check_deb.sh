#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks
# that every file is in place, the desktop entry is valid, the pharmacy's register is no
# file of the package, and the maintainer scripts keep it on remove and take only the
# register's own files on purge (run against a scratch root through $DPKG_ROOT, with the
# calls that would change this machine's users recorded instead).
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
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do need "usr/share/vadem/sample/$f"; done
if dpkg-deb -c "$deb" | grep -qE '\./var/|usr/share/vadem/data'; then
    echo "the package owns a register folder:"; dpkg-deb -c "$deb" | grep -E '\./var/|vadem/data'; fail=1
fi
need usr/share/applications/vadem.desktop
need usr/share/icons/hicolor/scalable/apps/vadem.svg
for s in 16 24 32 48 64 128 256; do need "usr/share/icons/hicolor/${s}x${s}/apps/vadem.png"; done

desktop-file-validate "$root/usr/share/applications/vadem.desktop" || fail=1
# Started where no data folder is, the program reads the installed register.
grep -qx 'Path=/usr/share/vadem' "$root/usr/share/applications/vadem.desktop" || { echo "Path= is not share/vadem"; fail=1; }
grep -qx 'Exec=/usr/bin/vadem' "$root/usr/share/applications/vadem.desktop" || { echo "Exec= is wrong"; fail=1; }
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "no Qt dependency"; fail=1; }
# The sample: 13000 records of 128 bytes, read cleanly by the tool in the package.
[ "$(stat -c %s "$root/usr/share/vadem/sample/TX")" -eq $((13000 * 128)) ] || { echo "TX is not a full register file"; fail=1; }
"$root/usr/bin/vadem-data" check "$root/usr/share/vadem/sample" >/dev/null || { echo "the sample does not check clean"; fail=1; }

# --- The maintainer scripts, against a scratch root
control=$root/control
dpkg-deb -e "$deb" "$control"
for s in postinst postrm; do [ -x "$control/$s" ] || { echo "no $s"; fail=1; }; done
dpkg-deb -f "$deb" Depends | grep -q adduser || { echo "addgroup needs adduser"; fail=1; }
stubs=$root/stubs
mkdir -p "$stubs"
for cmd in getent addgroup chown; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n[ %s != getent ]\n' "$cmd" "$root" "$cmd" >"$stubs/$cmd"
    chmod +x "$stubs/$cmd"
done
target=$root/target
mkdir -p "$target"
maint() { DPKG_ROOT=$target PATH="$stubs:$PATH" "$control/$1" "$2"; }
state=$target/var/lib/vadem
maint postinst configure || { echo "postinst failed"; fail=1; }
grep -qx 'addgroup --system --quiet vadem' "$root/calls" || { echo "no group vadem made"; fail=1; }
grep -qx "chown root:vadem $state/data" "$root/calls" || { echo "the register's folder is not the group's"; fail=1; }
[ "$(stat -c %a "$state/data")" = 2775 ] || { echo "the register's folder is $(stat -c %a "$state/data"), not 2775"; fail=1; }
[ -z "$(ls -A "$state/data")" ] || { echo "postinst put files into the register's folder"; fail=1; }
# A register, the tool's lock, an interrupted import's leftover, and a file of the user's.
for f in GX TX PX RX PakX COLX LicTypeX ID UT CX; do
    echo "$f" >"$state/data/$f"
    mkdir -p "$state/.data.import-7-1.old" "$state/data.previous"
    echo "$f" >"$state/.data.import-7-1.old/$f"
    echo "$f" >"$state/data.previous/$f"
done
touch "$state/.data.lock" "$state/notes.txt"
# The columns the program kept for a published list, and a mapping the user wrote beside them.
mkdir -p "$state/data.mappings"
echo "TX = Trade Name" >"$state/data.mappings/0123456789abcdef.txt"
echo "TX = Trade Name" >"$state/data.mappings/mine.txt"
before=$(cd "$state" && find . -type f | sort | xargs md5sum)
maint postinst configure || fail=1  # an upgrade
maint postrm remove || fail=1
maint postrm upgrade || fail=1
[ "$(cd "$state" && find . -type f | sort | xargs md5sum)" = "$before" ] || { echo "upgrade or remove changed the register"; fail=1; }
maint postrm purge || fail=1
left=$(cd "$state" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./data.mappings ./data.mappings/mine.txt ./notes.txt " ] ||
    { echo "purge left $left (only the user's notes.txt and mine.txt should stay)"; fail=1; }
rm -r "$state/notes.txt" "$state/data.mappings"
maint postrm purge || fail=1
[ -e "$state" ] && { echo "purge left an empty $state"; fail=1; }
file "$root/usr/bin/vadem" | grep -q ELF || fail=1
exit $fail
