#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: windows-test.sh BUILD_DIR
# A private Wine prefix lives in the build folder. The tests that open
# windows start a private Xvfb each (scripts/with-display.sh).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No prompts to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
skip() {
  echo "test-windows: SKIPPED: this machine cannot run 32-bit programs ($1)" >&2
  exit 0
}
# Some machines cannot run 32-bit programs at all (the kernel's IA-32
# emulation is off, or only the 64-bit Wine is installed): say so plainly
# and skip instead of failing there.
wine --version > /dev/null 2>&1 || skip "$(wine --version 2>&1 | head -n 1)"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot --init > /dev/null 2>&1 || true
  timeout 60 wineserver -w || true
fi
# A 32-bit program of the tests' own, asked for its usage (exit 64).
status=0
timeout 60 wine "$build/tests/window_probe.exe" > /dev/null 2>&1 || status=$?
[ "$status" -eq 64 ] || skip "Wine could not start a 32-bit program: exit $status"
status=0
ctest --test-dir "$build" --output-on-failure -j 1 || status=$?
wineserver -k 2> /dev/null || true
exit $status
