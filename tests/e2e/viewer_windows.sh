#!/usr/bin/env bash
# A book for Windows packed on Linux opens under 32-bit Wine: `pack --for`
# picks each system's viewer, the book's titled window shows with its
# contents, closing the window ends the program cleanly and leaves the
# bookmark in the registry. (Wine shows no pages: its HTML engine needs an
# add-on that is not installed, so nothing here looks at a page.)
set -uo pipefail
tool=${EBOOK_TOOL:?the Linux ebook-tool}; viewer=${EBOOK_VIEWER_EXE:?ebook-viewer.exe}
src=${EBOOK_SOURCE_DIR:?}
: "${WINEPREFIX:?run it with a private WINEPREFIX}"
: "${DISPLAY:?run it under scripts/with-display.sh}"
export WINEDEBUG=-all
# No prompts to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/common.sh"

title="A Small Guide to Lighthouses"
book=$work/Lighthouses

# Both systems in one call: OUT for Linux, OUT.exe for Windows, each on its
# own viewer (the Windows one given, as a build folder may lie elsewhere).
check "pack --for windows" "$tool" pack "$src/examples/sample-book" "$book.exe" \
  --for windows --viewer "$viewer"
check "the Windows book begins with the Windows viewer" \
  cmp -s -n "$(stat -c %s "$viewer")" "$viewer" "$book.exe"
check "an unknown system is refused" code_is 64 "$tool" pack "$src/examples/sample-book" \
  "$work/x" --for macos
check "one viewer for two systems is refused" code_is 64 "$tool" pack \
  "$src/examples/sample-book" "$work/x" --for linux,windows --viewer "$viewer"
if [ -x "$(dirname "$tool")/ebook-viewer" ]; then
  check "pack --for linux,windows writes OUT and OUT.exe" bash -c \
    "'$tool' pack '$src/examples/sample-book' '$work/both' --for linux,windows 2>/dev/null &&
     [ -f '$work/both' ] && [ -f '$work/both.exe' ] && ! cmp -s -n 64 '$work/both' '$work/both.exe'"
fi

wine "$book.exe" > "$work/wine.log" 2>&1 &
pid=$!
check "the window shows with the book's title" wait_for count_windows "$title" 1
window=$(windows_named "$title" | head -n 1)
# The contents tree and the toolbar are child windows of the frame.
check "the frame has its child windows" bash -c \
  "[ \$(xwininfo -children -id '$window' 2>/dev/null | grep -c '^ *0x') -ge 1 ]"
# A window's close as the window manager asks it (Wine turns it into WM_CLOSE).
wine taskkill /im Lighthouses.exe > /dev/null 2>&1
check "closing the window ends the program" wait_for process_ended
wait "$pid"; status=$?
check "the program ends with status 0" [ "$status" -eq 0 ]
pid=
check "the bookmark is in the registry" bash -c \
  "wine reg query 'HKCU\\Software\\ORVELA eBook' /s 2>/dev/null | grep -qi 'bookmark'"

echo "viewer_windows: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
