#!/usr/bin/env bash
# The sample book read with the keyboard alone: F6 to the toolbar, Tab and
# Enter to press Next, the arrow keys in the contents to open a node, F6
# round to the toolbar, Space on Search and a typed query, and Exit by Tab
# and Enter. Each
# step is checked by what the viewer reports (EBOOK_REPORT_EVENTS); the
# screen at the end of each step is photographed into e2e-shots/.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}

if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi

. "$(dirname "$0")/common.sh"
shots=${EBOOK_SHOTS_DIR:-$(dirname "$viewer")/e2e-shots}
mkdir -p "$shots"
rm -f "$shots"/keyboard-*.png
events_now() { wc -l < "$work/events"; }
reported_after() { tail -n +"$(($1 + 1))" "$work/events" | grep -qxF "$2"; }
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.2; done; }
shot() { import -window root "$shots/keyboard-$1.png"; }

title="A Small Guide to Lighthouses"
book=$work/book
check "pack the sample book" "$tool" pack "$src/examples/sample-book" "$book" --viewer "$viewer"
EBOOK_REPORT_EVENTS=1 "$book" > "$work/events" & pid=$!
check "window shows" wait_for count_windows "$title" 1
win=$(windows_named "$title" | head -1)
[ -n "$win" ] || { echo "FAIL: no window"; exit 1; }
check "first page loaded" wait_for reported_after 0 "page-loaded ebook://pages/INDEX.HTM"
# The keyboard to the window (no window manager here gives it).
xdotool windowfocus --sync "$win"
sleep 0.5

# The page has the keyboard: F6 goes to the toolbar's first button, Back.
seen=$(events_now)
keys F6 Tab Return
check "F6, Tab, Enter: Next opens the next page" \
  wait_for reported_after "$seen" "page-loaded ebook://pages/CHAPTER1/INTRO.HTM"
shot 1-next

# The book pages in contents order: after Next the contents tree has the
# keyboard. Right opens the chapter's node, Down chooses its first section.
seen=$(events_now)
keys Right Down
check "Right, Down in the contents: a section opens" \
  wait_for reported_after "$seen" "page-loaded ebook://pages/CHAPTER1/TOWER.HTM"
shot 2-contents

# From the contents: F6 to the page, F6 to the toolbar, Tab to Search.
expected=$("$tool" search "$book" lantern | tail -1)  # "N Pages found"
seen=$(events_now)
keys F6 F6 Tab Tab Tab Tab Tab Tab space
sleep 0.5
xdotool type --delay 20 lantern
keys Return
check "Space on Search, a typed query: the search runs" \
  wait_for reported_after "$seen" "search-finished ${expected%% *}"
shot 3-search

# Exit, the last button: F6 to the page, F6 to the toolbar, nine Tabs.
keys F6 F6 Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
check "Enter on Exit ends the program" wait_for process_ended
code=124
process_ended && { wait "$pid"; code=$?; }
pid=
check "exit code 0" test "$code" -eq 0

echo "screenshots in $shots"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
