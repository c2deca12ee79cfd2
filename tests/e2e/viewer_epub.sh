#!/usr/bin/env bash
# An EPUB packed in one step and read: the window titled by the package, the
# first page of the spine shown, the contents' nested entry opened, and a
# word of an XHTML page found by the search. Photographs into e2e-shots/.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}
if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi
. "$(dirname "$0")/common.sh"
if [[ $("$tool" import /dev/null "$work/none" 2>&1) != *"name an EPUB"* ]] || ! command -v python3 >/dev/null; then
  echo "skipped: no EPUB import in this tool, or no python3"
  exit 0
fi
shots=${EBOOK_SHOTS_DIR:-$(dirname "$viewer")/e2e-shots}
mkdir -p "$shots"
reported_after() { tail -n +"$(($1 + 1))" "$work/events" | grep -qxF "$2"; }
events_now() { wc -l < "$work/events"; }

python3 "$(dirname "$0")/write_epub.py" "$work/lights.epub"
book=$work/lights
check "pack an EPUB" "$tool" pack "$work/lights.epub" "$book" --viewer "$viewer"
EBOOK_REPORT_EVENTS=1 "$book" > "$work/events" & pid=$!
check "window titled by the package" wait_for count_windows "Harbour Lights" 1
win=$(windows_named "Harbour Lights" | head -1)
[ -n "$win" ] || { echo "FAIL: no window"; exit 1; }
check "the spine's first page opens" wait_for reported_after 0 "page-loaded ebook://pages/OEBPS/TEXT/A.XHTML"
sleep 1
import -window root "$shots/epub-1-home.png"

# The contents tree: its first line, opened by the keyboard, holds the
# nested entry. The tree starts 57 pixels into the panel, below the filter.
xdotool mousemove --window "$win" 80 $((51 + 2 + 57 + 11)) click 1
sleep 0.5
seen=$(events_now)
xdotool key Right Down
check "the nested contents entry opens its page" \
  wait_for reported_after "$seen" "page-loaded ebook://pages/OEBPS/TEXT/B.XHTML#lamp"

# Search: the button gives the field the keyboard.
seen=$(events_now)
click_button "$win" 7
sleep 0.5
xdotool type --delay 20 paraffin
xdotool key Return
check "the search finds the XHTML page" wait_for reported_after "$seen" "search-finished 1"
sleep 1
import -window root "$shots/epub-2-search.png"

kill -TERM "$pid"
book_ends "EPUB book"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
