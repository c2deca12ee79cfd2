#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ dpkg-dev clang libclang-rt-14-dev zlib1g-dev libgumbo-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libwxgtk3.2-dev libwebkit2gtk-4.1-dev
      xvfb xauth xdotool imagemagick fonts-dejavu-core
      dpkg-dev libgtk-3-dev libpng-dev debootstrap
      # The Windows programs: MinGW-w64 (POSIX threads), zlib for it, and
      # Wine, 32-bit from Debian's i386 architecture, to run their tests.
      g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
      wine wine64 wine32:i386)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
added_architecture=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  added_architecture=1
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]} || added_architecture)); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
