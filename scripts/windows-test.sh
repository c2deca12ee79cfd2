#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: windows-test.sh BUILD_DIR
# A private Wine prefix lives in the build folder; no display is needed.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No prompts to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi
status=0
ctest --test-dir "$build" --output-on-failure -j 1 || status=$?
wineserver -k 2>/dev/null || true
exit $status
