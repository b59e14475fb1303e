#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
# As root it installs them; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    clang libclang-rt-14-dev clang-format clang-tidy
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
    qt6-base-dev qt6-svg-dev libgl1-mesa-dev
    fonts-noto-ui-core fonts-dejavu-core fonts-liberation2
    xvfb xauth openbox xdotool x11-utils imagemagick
    desktop-file-utils dpkg-dev fakeroot file librsvg2-bin python3 python3-tk libxcb1-dev
    g++-mingw-w64-x86-64 googletest wine wine64
    nsis icoutils unzip
    libxlsxwriter-dev python3-openpyxl libzip-dev libexpat1-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
