#!/usr/bin/env bash
# Builds the viewer that books carry and copies it to OUT: Release, wxWidgets
# linked statically (scripts/static-wx.sh), libstdc++ and libgcc linked in,
# stripped. Its own CMake tree (the preset "book") builds nothing but the viewer.
#
#   scripts/book-viewer.sh BUILD_DIR OUT      e.g. build-book build/ebook-viewer-book
set -euo pipefail
build=${1:?usage: book-viewer.sh BUILD_DIR OUT}
out=${2:?usage: book-viewer.sh BUILD_DIR OUT}
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

wx_config=$("$here/scripts/static-wx.sh")
"$here/scripts/configure.sh" "$build" --preset book -DwxWidgets_CONFIG_EXECUTABLE="$wx_config"
"$here/scripts/build-tree.sh" "$build" cmake --build "$build" -j "$jobs" --target ebook-viewer
mkdir -p "$(dirname "$out")"
# A fresh file, so a running book made from the old one is never changed.
cp "$build/ebook-viewer" "$out.part"
mv -f "$out.part" "$out"
