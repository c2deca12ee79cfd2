#!/usr/bin/env bash
# ebook-tool preview: the book opens as a first-time reader sees it (nothing
# of the reader's own store is read or written), everything is gone when its
# window closes, and --watch reopens it at the page shown after a change.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}

if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi

. "$(dirname "$0")/common.sh"

# The tool with the viewer beside it, as preview finds it.
mkdir -p "$work/bin"; cp "$tool" "$work/bin/ebook-tool"; cp "$viewer" "$work/bin/ebook-viewer"
b=$work/source; mkdir -p "$b/_book"
printf '[cSettings]\r\nDATA=1111111111000000000000000000201110\r\nhome=INDEX.HTM\r\n[cEve]\r\nbookmark=1\r\nwidth=700\r\nheight=500\r\n[cInfo]\r\ntitle=Preview Book\r\n[cTool]\r\nbuttonwidth=48\r\nbuttonheight=45\r\nBL9=Exit\r\n' > "$b/_book/settings.ini"
printf '<html><head><title>Index</title></head><body>index</body></html>' > "$b/INDEX.HTM"
printf '<html><head><title>Other</title></head><body>other</body></html>' > "$b/OTHER.HTM"
printf '<html><head><title>Two</title></head><body>two</body></html>' > "$b/TWO.HTM"
loaded() { grep -c "^page-loaded $1\$" "$work/out"; }  # loaded ADDRESS: how often it was shown

# The reader's own store holds a bookmark of this book; the book itself opens there.
store="$XDG_CONFIG_HOME/ORVELA eBook/bookmarks.ini"
mkdir -p "$(dirname "$store")"
printf '[Software/ORVELA\\ eBook/Preview\\ Book]\nbookmark=ebook://pages/OTHER.HTM\nzoom=150\n' > "$store"
cp "$store" "$work/store.before"
"$tool" pack "$b" "$work/book" --viewer "$viewer" 2>/dev/null
EBOOK_REPORT_EVENTS=1 "$work/book" > "$work/out" & pid=$!
check "the book itself opens at the stored bookmark" wait_for bash -c "[ \"\$(grep -c '^page-loaded ebook://pages/OTHER.HTM\$' '$work/out')\" -ge 1 ]"
kill "$pid"; wait "$pid"; pid=
cp "$work/store.before" "$store"

EBOOK_REPORT_EVENTS=1 "$work/bin/ebook-tool" preview "$b" > "$work/out" 2> "$work/err" & pid=$!
check "preview opens the book" wait_for count_windows "Preview Book" 1
check "preview opens the home page, not the reader's bookmark" wait_for bash -c "[ \"\$(grep -c '^page-loaded ebook://pages/INDEX.HTM\$' '$work/out')\" -ge 1 ]"
check "preview's book lives in a temporary folder" bash -c "ls -d '$TMPDIR'/.ebook-preview-*/book >/dev/null"
check "preview's folder is the author's alone" bash -c "[ \"\$(stat -c %a '$TMPDIR'/.ebook-preview-*)\" = 700 ]"
click_button "$(windows_named "Preview Book" | head -1)" 10
check "closing the window ends preview" wait_for process_ended
wait "$pid"; code=$?; pid=
check "preview exits with the book's status" test "$code" -eq 0
check "nothing written to the reader's own store" cmp -s "$store" "$work/store.before"
check "preview removed its folder" bash -c "! ls -d '$TMPDIR'/.ebook-preview-* >/dev/null 2>&1"
check "the page the reader's bookmark names was not opened" test "$(loaded ebook://pages/OTHER.HTM)" -eq 0

# A relative TMPDIR still gives the book a private store, not the reader's
# (a book given a relative XDG_CONFIG_HOME uses the one in HOME).
mkdir -p "$work/home"
(cd "$work" && HOME=$work/home TMPDIR=tmp EBOOK_REPORT_EVENTS=1 exec "$work/bin/ebook-tool" preview "$b" > "$work/out" 2> "$work/err") & pid=$!
check "relative TMPDIR: preview opens the home page" wait_for bash -c "[ \"\$(grep -c '^page-loaded ebook://pages/INDEX.HTM\$' '$work/out')\" -ge 1 ]"
kill -TERM "$pid"; check "relative TMPDIR: TERM ends preview" wait_for process_ended; wait "$pid"; pid=
check "relative TMPDIR: nothing written to the reader's own store" bash -c "cmp -s '$store' '$work/store.before' && ! test -e '$work/home/.config'"
check "relative TMPDIR: the page the reader's bookmark names was not opened" test "$(loaded ebook://pages/OTHER.HTM)" -eq 0
check "relative TMPDIR: preview removed its folder" bash -c "! ls -d '$TMPDIR'/.ebook-preview-* '$work'/tmp/.ebook-preview-* >/dev/null 2>&1"

# --watch: the home page moves on to TWO.HTM by itself; a change to a source
# packs the book again, and it reopens at TWO.HTM, not at the home page.
printf '<html><head><title>Index</title><script>onload = function () { setTimeout(function () { location.href = "TWO.HTM"; }, 300); };</script></head><body>index</body></html>' > "$b/INDEX.HTM"
EBOOK_REPORT_EVENTS=1 "$work/bin/ebook-tool" preview "$b" --watch > "$work/out" 2> "$work/err" & pid=$!
check "watch: the page moved on" wait_for bash -c "[ \"\$(grep -c '^page-loaded ebook://pages/TWO.HTM\$' '$work/out')\" -ge 1 ]"
sleep 0.5
printf '<html><head><title>Two</title></head><body>two, changed</body></html>' > "$b/TWO.HTM"
check "watch: packed again after the change" wait_for bash -c "[ \"\$(grep -c '^made ' '$work/err')\" -ge 2 ]"
check "watch: reopened at the page shown" wait_for bash -c "[ \"\$(grep -c '^page-loaded ebook://pages/TWO.HTM\$' '$work/out')\" -ge 2 ]"
check "watch: the new book holds the change" bash -c "'$tool' cat \"\$(ls -d '$TMPDIR'/.ebook-preview-*/book)\" TWO.HTM | grep -q changed"
sleep 1
check "watch: not reopened at the home page" test "$(loaded ebook://pages/INDEX.HTM)" -eq 1
check "watch: the window shows again" wait_for count_windows "Preview Book" 1
kill -TERM "$pid"
check "watch: TERM ends preview" wait_for process_ended
wait "$pid"; pid=
check "watch: preview removed its folder" bash -c "! ls -d '$TMPDIR'/.ebook-preview-* >/dev/null 2>&1"
check "watch: no book left running" bash -c "! pgrep -f '$TMPDIR/.[e]book-preview' >/dev/null"

# A TMPDIR inside the source folder: the preview's own folder is not packed
# into the book, and the book running there starts no new pack.
mkdir -p "$b/tmp"
EBOOK_REPORT_EVENTS=1 TMPDIR=$b/tmp "$work/bin/ebook-tool" preview "$b" --watch > "$work/out" 2> "$work/err" & pid=$!
check "TMPDIR in the source: preview opens the book" wait_for count_windows "Preview Book" 1
check "TMPDIR in the source: the book holds none of the preview's folder" bash -c \
  "book=\$(ls -d '$b'/tmp/.ebook-preview-*/book) && '$tool' list \"\$book\" | grep -qx INDEX.HTM && ! '$tool' list \"\$book\" | grep -qi 'preview\\|^TMP/'"
sleep 2
check "TMPDIR in the source: packed once" test "$(grep -c '^made ' "$work/err")" -eq 1
kill -TERM "$pid"; check "TMPDIR in the source: TERM ends preview" wait_for process_ended; wait "$pid"; pid=
rm -rf "$b/tmp"

# A preview killed outright leaves its folder while its book runs on; the
# next preview removes it once the book has ended, and never a folder that
# no preview marked as its own.
mkdir -p "$TMPDIR/.ebook-preview-other"; printf x > "$TMPDIR/.ebook-preview-other/keep"
EBOOK_REPORT_EVENTS=1 "$work/bin/ebook-tool" preview "$b" > "$work/out" 2> "$work/err" & pid=$!
check "killed: preview opens the book" wait_for count_windows "Preview Book" 1
kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
left=$(ls -d "$TMPDIR"/.ebook-preview-[0-9]*)
book=$(pgrep -f "^$left/book") || book=
"$work/bin/ebook-tool" preview "$work/none" 2>/dev/null
check "killed: the folder of a book still running is kept" test -d "$left/config"
[ -n "$book" ] && kill -TERM "$book"
check "killed: its book ends" wait_for bash -c "! pgrep -f '^$left/book' >/dev/null"
"$work/bin/ebook-tool" preview "$work/none" 2>/dev/null
check "killed: the next preview removes the folder left behind" test ! -e "$left"
check "killed: a folder no preview marked stays" test -f "$TMPDIR/.ebook-preview-other/keep"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
