#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: windows-test.sh BUILD_DIR
# A private Wine prefix lives in the build folder; no display is needed.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No prompts to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Some machines cannot run 32-bit programs at all (the kernel's IA-32
# emulation is off): say so plainly and skip instead of failing there.
if ! wine --version >/dev/null 2>&1; then
  echo "test-windows: SKIPPED: this machine cannot run 32-bit programs ($(wine --version 2>&1 | head -n 1))" >&2
  exit 0
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi
status=0
ctest --test-dir "$build" --output-on-failure -j 1 || status=$?
wineserver -k 2>/dev/null || true
exit $status
