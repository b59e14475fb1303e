#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks
# that every file is in place, the desktop entry is valid, the pharmacy's register is no
# file of the package, and the maintainer scripts keep it on remove and take only the
# register's own files on purge, never through a link (run against a scratch root through
# $DPKG_ROOT, with the calls that would change this machine's users recorded instead). Then
# dpkg itself installs a package as 12.1 was packaged (the register in /usr/share/vadem/data)
# into scratch roots and upgrades it to this one: the register the pharmacy imported must
# come through into /var/lib/vadem/data.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
tests=$(cd "$(dirname "$0")/.." && pwd)
cd "$build"
rm -rf package
cpack -G DEB >/dev/null
deb=$PWD/$(ls package/vadem_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
registers="GX TX PX RX PakX COLX LicTypeX ID UT CX"

fail=0
need() { [ -e "$root/$1" ] || { echo "missing in package: $1"; fail=1; }; }
need usr/bin/vadem
need usr/bin/vadem-data
for f in $registers; do need "usr/share/vadem/sample/$f"; done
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
# An upgrade over 12.1, and the program saying the version of its package.
version=$(dpkg-deb -f "$deb" Version)
dpkg --compare-versions "$version" gt 12.1.0 || { echo "the package is $version, not newer than 12.1"; fail=1; }
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vadem" --version 2>&1) || true
[ "$shown" = "vadem $version" ] || { echo "the package is $version, the program says: $shown"; fail=1; }

# --- The maintainer scripts, against a scratch root
control=$root/control
dpkg-deb -e "$deb" "$control"
for s in preinst postinst postrm; do [ -x "$control/$s" ] || { echo "no $s"; fail=1; }; done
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
listing() { (cd "$1" && find . | sort | while read -r f; do
    if [ -f "$f" ] && [ ! -L "$f" ]; then echo "$f $(md5sum <"$f")"; else echo "$f"; fi; done); }
maint postinst configure || { echo "postinst failed"; fail=1; }
grep -qx 'addgroup --system --quiet vadem' "$root/calls" || { echo "no group vadem made"; fail=1; }
grep -qx "chown root:vadem $state/data" "$root/calls" || { echo "the register's folder is not the group's"; fail=1; }
[ "$(stat -c %a "$state/data")" = 2775 ] || { echo "the register's folder is $(stat -c %a "$state/data"), not 2775"; fail=1; }
[ -z "$(ls -A "$state/data")" ] || { echo "postinst put files into the register's folder"; fail=1; }
# A register, the one an update kept, the tool's locks, the update's journal, where each
# register came from, what interrupted imports left, and a file of the user's.
for d in data data.previous .data.import-7-1.old .data.previous.import-8-2; do
    mkdir -p "$state/$d"
    for f in $registers; do echo "$f" >"$state/$d/$f"; done
done
touch "$state/.data.lock" "$state/.data.previous.lock" "$state/.data.generations" \
    "$state/.data.generations.new" "$state/.data.origins" "$state/.data.origins.77.new" "$state/notes.txt"
# The columns the program kept for published lists (one being written), and mappings the
# user wrote beside them: one of sixteen characters that are no hash.
mkdir -p "$state/data.mappings"
for f in 0123456789abcdef.txt 0123456789abcdef.txt.new 0123456789abcdef.txt.4242.new \
    mine.txt saudi-list-march.txt 0123456789abcdef.txt.x.new; do
    echo "TX = Trade Name" >"$state/data.mappings/$f"
done
before=$(listing "$state")
maint postinst configure || fail=1  # an upgrade
maint postrm remove || fail=1
maint postrm upgrade || fail=1
[ "$(listing "$state")" = "$before" ] || { echo "upgrade or remove changed the register"; fail=1; }
maint postrm purge || { echo "purge failed"; fail=1; }
left=$(cd "$state" && find . | sort | tr '\n' ' ')
stay=". ./data.mappings ./data.mappings/0123456789abcdef.txt.x.new ./data.mappings/mine.txt ./data.mappings/saudi-list-march.txt ./notes.txt "
[ "$left" = "$stay" ] || { echo "purge left $left (only the user's files should stay: $stay)"; fail=1; }
rm -r "$state/notes.txt" "$state/data.mappings"
maint postrm purge || fail=1
[ -e "$state" ] && { echo "purge left an empty $state"; fail=1; }
rm -rf "$state"
mkdir -p "$state"

# Purge never follows a link out of the home, whatever a member of the group put there,
# and never stops halfway at a folder named like a register file.
outside=$root/outside
mkdir -p "$outside/register" "$outside/mappings"
for f in $registers; do echo "$f" >"$outside/register/$f"; echo "$f" >"$outside/$f"; done
echo "TX = A" >"$outside/mappings/0123456789abcdef.txt"
outside_before=$(listing "$outside")
mkdir -p "$state/data.previous/TX"
echo "theirs" >"$state/data.previous/TX/note"
for f in $registers; do [ "$f" = TX ] || echo "$f" >"$state/data.previous/$f"; done
ln -s "$outside/register" "$state/data"
ln -s "$outside" "$state/.data.import-3-1"
ln -s "$outside/register" "$state/.data.previous.import-4-1.old"
ln -s "$outside/mappings" "$state/data.mappings"
ln -s "$outside/GX" "$state/.data.lock"
ln -s "$outside/CX" "$state/.data.generations"
maint postrm purge || { echo "purge stopped at what it could not remove"; fail=1; }
[ "$(listing "$outside")" = "$outside_before" ] || { echo "purge changed files outside $state:"; listing "$outside"; fail=1; }
[ "$(cd "$state" && find data.previous | sort | tr '\n' ' ')" = "data.previous data.previous/TX data.previous/TX/note " ] ||
    { echo "purge did not take the register's files beside a folder named TX"; fail=1; }
rm -rf "$state"

# --- dpkg itself upgrading a package as 12.1 was packaged, in scratch roots. dpkg runs the
# maintainer scripts outside the scratch root (with $DPKG_ROOT), with the stubs above.
as_root=()
if [ "$(id -u)" != 0 ]; then
    command -v fakeroot >/dev/null || { echo "dpkg --root needs root or fakeroot"; exit 1; }
    as_root=(fakeroot)
fi
dpkg_in() {
    local r=$1
    shift
    PATH="$stubs:$PATH" "${as_root[@]}" dpkg --root="$r" --force-script-chrootless \
        --force-depends --force-not-root --log=/dev/null "$@" >"$root/dpkg.out" 2>&1 ||
        { echo "dpkg $* failed:"; cat "$root/dpkg.out"; fail=1; }
}
old=$root/vadem-12.1
mkdir -p "$old/DEBIAN" "$old/usr/share/vadem/data" "$old/usr/bin"
cp "$root/usr/share/vadem/sample/"* "$old/usr/share/vadem/data/"
printf '#!/bin/sh\n' >"$old/usr/bin/vadem"
chmod 755 "$old/usr/bin/vadem"
cat >"$old/DEBIAN/control" <<EOF
Package: vadem
Version: 12.1.0
Architecture: $(dpkg-deb -f "$deb" Architecture)
Maintainer: Vadem maintainers <maintainers@example.org>
Description: Registered medicines index for pharmacists, packaged as 12.1 was
EOF
(cd "$old" && find usr -type f | sort | xargs md5sum) >"$old/DEBIAN/md5sums"
dpkg-deb --root-owner-group --build "$old" "$root/vadem_12.1.0.deb" >/dev/null
# In a scratch root each: 12.1 with a register the pharmacy imported, 12.1 with the sample
# it shipped, and 12.1 with an imported register beside a home that holds one already.
for case in imported sample home-taken; do
    r=$root/upgrade-$case
    mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
    touch "$r/var/lib/dpkg/status"
    dpkg_in "$r" -i "$root/vadem_12.1.0.deb"
    [ "$case" = sample ] ||
        "$root/usr/bin/vadem-data" import "$tests/scenarios/update/b.csv" "$r/usr/share/vadem/data" >/dev/null
    in_12_1=$(listing "$r/usr/share/vadem/data")
    if [ "$case" = home-taken ]; then
        mkdir -p "$r/var/lib/vadem"
        cp -r "$root/usr/share/vadem/sample" "$r/var/lib/vadem/data"
        home=$(listing "$r/var/lib/vadem/data")
    fi
    dpkg_in "$r" -i "$deb"
    [ "$(dpkg-query --admindir="$r/var/lib/dpkg" -W -f='${Version}' vadem)" = "$version" ] ||
        { echo "$case: the upgrade did not install $version"; fail=1; }
    [ -e "$r/usr/share/vadem/data" ] && { echo "$case: 12.1's register folder is still there"; fail=1; }
    [ -e "$r/var/lib/vadem-from-12.1" ] && { echo "$case: the carried register was left aside"; fail=1; }
    data=$r/var/lib/vadem/data
    case $case in
    imported)
        [ "$(listing "$data")" = "$in_12_1" ] || { echo "the imported register did not come through the upgrade"; fail=1; }
        [ "$(stat -c %a "$data") $(stat -c %a "$data/TX")" = "2775 664" ] ||
            { echo "the register came through as $(stat -c %a "$data" "$data/TX"), not the group's"; fail=1; }
        grep -qx "chown root:vadem $r/var/lib/vadem-from-12.1" "$root/calls" || { echo "the register is not the group's"; fail=1; }
        "$root/usr/bin/vadem-data" check "$data" >/dev/null || { echo "the register does not check"; fail=1; }
        ;;
    sample)  # the new package ships the sample itself: the home is made empty
        [ -z "$(ls -A "$data")" ] || { echo "the shipped sample was carried into the home"; fail=1; }
        ;;
    home-taken)  # the home's register is kept, and the other beside it
        [ "$(listing "$data")" = "$home" ] || { echo "an upgrade from 12.1 changed the home's register"; fail=1; }
        [ "$(listing "$data.from-12.1")" = "$in_12_1" ] || { echo "12.1's register was not kept beside the home's"; fail=1; }
        ;;
    esac
    dpkg_in "$r" --purge vadem
    [ -e "$r/var/lib/vadem" ] && { echo "$case: purge left $(ls -A "$r/var/lib/vadem")"; fail=1; }
done

file "$root/usr/bin/vadem" | grep -q ELF || fail=1
exit $fail
