#!/usr/bin/env bash
# Cross-builds the core, ebook-tool and the unit tests for Windows with
# MinGW-w64: windows-build.sh BUILD_DIR i686|x86_64 [WERROR] [LINUX_TOOL]
# LINUX_TOOL, when given, is the Linux ebook-tool the Windows test compares
# its books with. With EBOOK_WX_CONFIG naming the static wxMSW's wx-config
# (scripts/static-wx.sh msw), the 32-bit build makes ebook-viewer.exe too.
set -euo pipefail
build=${1:?build folder}; arch=${2:?i686 or x86_64}; werror=${3:-OFF}; host_tool=${4:-}
# The tests run from inside the build folder: the tool's path must not be relative.
if [ -n "$host_tool" ]; then
  [ -x "$host_tool" ] || { echo "windows-build: no Linux tool at $host_tool (make tool builds it)" >&2; exit 1; }
  host_tool=$(realpath "$host_tool")
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The HTML parser from Debian's source when it can be fetched (there is no
# MinGW package of it); without it the Windows tool reads no pages.
gumbo=$(scripts/gumbo-source.sh "$build/gumbo-source" 2>/dev/null) || gumbo=
gui=(-DEBOOK_GUI=OFF)
if [ "$arch" = i686 ] && [ -x "${EBOOK_WX_CONFIG:-}" ]; then
  gui=(-DEBOOK_GUI=ON -DEBOOK_WX_CONFIG="$EBOOK_WX_CONFIG")
fi
# Configured and built under the tree's lock (scripts/build-tree.sh).
scripts/build-tree.sh "$build" cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-$arch.cmake" \
  -DEBOOK_GUMBO_SOURCE="$gumbo" \
  -DCMAKE_BUILD_TYPE=Release "${gui[@]}" -DEBOOK_BENCH=OFF -DEBOOK_WERROR="$werror" \
  -DEBOOK_HOST_TOOL="$host_tool" "${launcher[@]}" >/dev/null
scripts/build-tree.sh "$build" cmake --build "$build" -j "${JOBS:-$(nproc)}"
"$arch-w64-mingw32-strip" -o "$build/ebook-tool-stripped.exe" "$build/ebook-tool.exe"
echo "Built $build/ebook-tool.exe ($(stat -c %s "$build/ebook-tool-stripped.exe") bytes stripped)"
if [ -f "$build/ebook-viewer.exe" ]; then
  echo "Built $build/ebook-viewer.exe ($(stat -c %s "$build/ebook-viewer.exe") bytes)"
fi
