#!/usr/bin/env bash
# Installs what Tolvar Split needs to build, run and test, on Debian (as root).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
  libgtest-dev libcli11-dev
  libgcrypt20-dev zlib1g-dev libgf-complete-dev
  fonts-dejavu-core fontconfig
  coreutils python3
  file dpkg-dev
)
# file and dpkg-dev: `cpack -G DEB` finds the package's dependencies with
# file and dpkg-shlibdeps.
# Extra tools for the test run: the Windows cross-compiler, GoogleTest's
# sources and the MinGW builds of the core's libraries to build for Windows,
# and 64-bit Wine to run what is built (only the 64-bit Wine: with the i386
# architecture and wine32 the "wine" launcher picks a 32-bit loader that
# cannot run here); the validators, man and the shells that check the install;
# clang-format for the format check; the locales a test compares with; and
# makensis and unzip for the Windows installer and archive.
if [ "${1:-}" = "--test" ]; then
  packages+=(g++-mingw-w64-x86-64-posix googletest libgcrypt-mingw-w64-dev libz-mingw-w64-dev wine64)
  packages+=(desktop-file-utils appstream man-db zsh fish clang-format locales)
  packages+=(nsis unzip)
  # par2cmdline checks and repairs the recovery files a split writes.
  packages+=(par2)
fi
# Extra tools for a desktop-less machine: a virtual display to start the app
# on, and ImageMagick's import to take a picture of it.
if [ "${1:-}" = "--run" ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  packages+=(xvfb xauth imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi

# The thousands separator is tested against a locale that has its own
# (de_DE.UTF-8: "."); Debian generates only the locales asked for.
if [ "${1:-}" = "--test" ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
