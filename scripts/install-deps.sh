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
)
# Extra tools for the test run: the Windows cross-compiler, GoogleTest's
# sources and the MinGW builds of the core's libraries to build for Windows,
# and 64-bit Wine to run what is built (only the 64-bit Wine: with the i386
# architecture and wine32 the "wine" launcher picks a 32-bit loader that
# cannot run here); the validators, man, the shells and the .deb tools (file
# and dpkg-shlibdeps find the package's dependencies) that check the install.
if [ "${1:-}" = "--test" ]; then
  packages+=(g++-mingw-w64-x86-64-posix googletest libgcrypt-mingw-w64-dev libz-mingw-w64-dev wine64)
  packages+=(desktop-file-utils appstream man-db zsh fish file dpkg-dev)
  # par2cmdline checks and repairs the recovery files a split writes.
  packages+=(par2)
fi
# Extra tools for a desktop-less machine: a virtual display to start the app on.
if [ "${1:-}" = "--run" ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  packages+=(xvfb xauth)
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
