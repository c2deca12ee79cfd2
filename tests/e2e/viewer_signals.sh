#!/usr/bin/env bash
# The system's request to end (TERM) while a modal window is open: the start
# message before the main loop runs, the box of pages the page folder could
# not take, the print dialog a page opened at the reader's click, and the
# About box. Each time the window closes, the book ends normally (exit
# code 0), the bookmark is saved and the page folder is gone.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}

if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi

. "$(dirname "$0")/common.sh"

make_book() {  # make_book NAME START_MESSAGE
  local dir=$work/src-$1
  mkdir -p "$dir/_book"
  # Folder mode (switch 17), bookmark on.
  printf '[cSettings]\r\nDATA=%s\r\nhome=INDEX.HTM\r\n[cEve]\r\nbookmark=1\r\nwidth=700\r\nheight=500\r\nstart=%s\r\n[cInfo]\r\ntitle=Signals\r\nenumber=%s\r\n[cTool]\r\nbuttonwidth=48\r\nbuttonheight=45\r\n' \
    "$(printf '1111111111%07d100%014d' 0 0)" "$2" "$1" > "$dir/_book/settings.ini"
  printf '<html style="height:100%%"><body style="height:100%%" onclick="print()">page</body></html>' > "$dir/INDEX.HTM"
  check "$1: pack" "$tool" pack "$dir" "$work/$1" --viewer "$viewer" >/dev/null 2>&1
}

ends_normally() {  # ends_normally NAME
  book_ends "$1"
  check "$1: exit code 0 (was $ended_code)" test "$ended_code" -eq 0
  check "$1: bookmark saved" grep -q "bookmark=file://.*/INDEX.HTM" "$XDG_CONFIG_HOME/ORVELA eBook/bookmarks.ini"
  rm -f "$XDG_CONFIG_HOME/ORVELA eBook/bookmarks.ini"
}

# The start message is open before the main loop runs.
make_book start "Welcome"
"$work/start" & pid=$!
check "start: the start message shows" wait_for count_windows Signals 1
kill -TERM "$pid"
ends_normally start

# Pages whose names are too long for the file system: the book opens
# without them, and one box at start-up lists them.
make_book refused ""
python3 - "$work/refused" <<'PY'
import sys, zlib
with open(sys.argv[1], "ab") as book:
    for letter in "KLM":
        name = (letter * 300 + ".HTM").encode()
        book.write(b"#1!#" + name + b"\xb6" + zlib.compress(b"<p>long</p>") + b"!2!#" + name)
PY
"$work/refused" & pid=$!
check "refused: one box of pages left out" wait_for count_windows Signals 2
kill -TERM "$pid"
ends_normally refused

# The print dialog a page opened at the reader's click.
make_book print ""
"$work/print" & pid=$!
check "print: window shows" wait_for count_windows Signals 1
win=$(windows_named Signals | head -1)
sleep 1
xdotool mousemove --window "$win" 350 300 click 1
check "print: the print dialog shows" wait_for count_windows Print 1
kill -TERM "$pid"
ends_normally print

# The About box (toolbar place 9, buttons 48 pixels wide).
make_book about ""
"$work/about" & pid=$!
check "about: window shows" wait_for count_windows Signals 1
win=$(windows_named Signals | head -1)
sleep 1
click_button "$win" 9
# Its title is the About button's caption, none here: a second window of the book's.
check "about: the About box shows" wait_for bash -c "[ \$(xdotool search --onlyvisible --pid $pid | grep -c .) -ge 2 ]"
kill -TERM "$pid"
ends_normally about

echo "viewer_signals: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
