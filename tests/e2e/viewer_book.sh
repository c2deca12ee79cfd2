#!/usr/bin/env bash
# The built book executable end to end: pack a book, start it, check its
# title, click toolbar buttons by their places, close it, and check the
# bookmark file and that the page folder is gone. Both delivery modes, and an
# error in the program's start that ends it with exit code 1.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}

# Under a display of our own unless there is one already.
if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi

. "$(dirname "$0")/common.sh"

# A book: buttons Back..Exit shown at 49-pixel steps (width 48), contents
# order, bookmark on. CHAPTER.HTM reports that it was shown with a message box.
make_book() {  # make_book DIR FOLDER_SWITCH
  local dir=$1 data
  mkdir -p "$dir/_book"
  data=$(printf '1111111111%07d%s01%014d' 0 "$2" 0)
  printf '<html><head><title>Index</title></head><body>index</body></html>' > "$dir/INDEX.HTM"
  printf '<html><head><title>Chapter</title><script>onload = function () { location.href = "#DO#SHOW#Chapter%%20shown"; };</script></head><body>chapter</body></html>' > "$dir/CHAPTER.HTM"
  printf 'Cover\tINDEX.HTM\nChapter\tCHAPTER.HTM\n' > "$dir/_book/contents.txt"
  printf '[cSettings]\r\nDATA=%s\r\nhome=INDEX.HTM\r\n[cEve]\r\nbookmark=1\r\nwidth=700\r\nheight=500\r\n[cInfo]\r\ntitle=E2E Book\r\nenumber=7\r\n[cTool]\r\nbuttonwidth=48\r\nbuttonheight=45\r\n[PFiles]\r\nUseTOC=1\r\n' "$data" > "$dir/_book/settings.ini"
}

run_book() {  # run_book NAME FOLDER_SWITCH EXPECTED_BOOKMARK_PATTERN
  local name=$1 book=$work/$1
  make_book "$work/src-$name" "$2"
  check "$name: pack" "$tool" pack "$work/src-$name" "$book" --viewer "$viewer"
  "$book" & pid=$!
  check "$name: window shows with the book's title" wait_for count_windows "E2E Book" 1
  local win
  win=$(windows_named "E2E Book" | head -1)
  check "$name: title" test "$(xdotool getwindowname "$win" 2>/dev/null)" = "E2E Book"
  if [ "$2" = 1 ]; then
    check "$name: page folder exists" bash -c "ls -d '$TMPDIR'/TMP* >/dev/null 2>&1"
  fi
  # Next (place 2) opens the second contents node, which shows its message.
  click_button "$win" 2
  check "$name: Next opened the chapter" wait_for count_windows "E2E Book" 2
  local box
  box=$(windows_named "E2E Book" | grep -vx "$win" | head -1)
  xdotool windowfocus "$box"; xdotool key Return
  check "$name: message closed" wait_for bash -c "! xdotool search --onlyvisible --name '^E2E Book\$' | grep -vqx '$win'"
  # Exit (place 10) ends the program.
  click_button "$win" 10
  check "$name: Exit ends the program" wait_for process_ended
  local code=124
  process_ended && { wait "$pid"; code=$?; }
  kill "$pid" 2>/dev/null; pid=
  check "$name: exit code 0" test "$code" -eq 0
  check "$name: bookmark saved" grep -q "$3" "$XDG_CONFIG_HOME/ORVELA eBook/bookmarks.ini"
  check "$name: page folder removed" bash -c "! ls -d '$TMPDIR'/TMP* >/dev/null 2>&1"
}

run_book folder 1 'bookmark=file://.*/TMP[0-9]*-[0-9]*/CHAPTER.HTM'
run_book memory 0 'bookmark=ebook://pages/CHAPTER.HTM'
# wx's INI form escapes the blank in a group name.
check "bookmark group" grep -qF '[Software/ORVELA\ eBook/E2E\ Book7]' "$XDG_CONFIG_HOME/ORVELA eBook/bookmarks.ini"

# A damaged splash time is an error in the program's start: it is shown, and
# the program ends with exit code 1 once the box is closed.
mkdir -p "$work/src-bad/_book"
printf 'x' > "$work/src-bad/INDEX.HTM"
"$tool" pack "$work/src-bad" "$work/bad" --viewer "$viewer" --force >/dev/null 2>&1
printf '#1!#XSEI.ORVC\xb6damaged!2!#XSEI.ORVC' >> "$work/bad"
"$work/bad" & pid=$!
check "start error: a box shows" wait_for bash -c "xdotool search --onlyvisible --name '^eBook\$' >/dev/null"
xdotool windowfocus "$(xdotool search --onlyvisible --name '^eBook$' | head -1)"
xdotool key Return
check "start error: the program ends" wait_for process_ended
code=124
process_ended && { wait "$pid"; code=$?; }
kill "$pid" 2>/dev/null; pid=
check "start error: exit code 1" test "$code" -eq 1

# The hand-off: a new copy named temp0a0.exe (any letter case) replaces the
# book beside it, starts it with "deltemp", and the restarted book removes
# the copy.
mkdir -p "$work/handoff"
cp "$work/memory" "$work/handoff/book"
cp "$work/folder" "$work/handoff/TEMP0A0.exe"
(cd "$work/handoff" && ./TEMP0A0.exe "$work/handoff/book"); code=$?
check "hand-off copy ends at once with 0" test "$code" -eq 0
check "target replaced by the copy's bytes" cmp -s "$work/folder" "$work/handoff/book"
check "restarted book shows" wait_for count_windows "E2E Book" 1
pid=$(pgrep -f "^$work/handoff/book deltemp" | head -1)
check "restarted with deltemp" test -n "$pid"
[ -n "$pid" ] && kill -TERM "$pid"
[ -n "$pid" ] && check "restarted book ends on TERM" wait_for process_ended
pid=
cp "$work/folder" "$work/handoff/temp0a0.exe"
"$work/handoff/book" deltemp & pid=$!
check "deltemp removes temp0a0.exe" wait_for bash -c "[ ! -e '$work/handoff/temp0a0.exe' ]"
check "and the book starts" wait_for count_windows "E2E Book" 1
kill -TERM "$pid"; check "book ends on TERM" wait_for process_ended; pid=

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
