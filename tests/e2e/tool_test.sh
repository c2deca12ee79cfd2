#!/usr/bin/env bash
# ebook-tool end to end: pack, list, cat, extract, unpack/pack round trip,
# verify, exit codes; and the marker texts in the built viewer binary.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:-}; src=${EBOOK_SOURCE_DIR:?}
. "$(dirname "$0")/common.sh"

# A program to carry the books: the viewer when built, else any ELF program.
carrier=${viewer:-/bin/true}
book=$work/sample
check "pack the sample book" "$tool" pack "$src/examples/sample-book" "$book" --viewer "$carrier"
check "book is executable" test -x "$book"
check "verify a packed book" "$tool" verify "$book"
check "list holds the pages and internal entries" bash -c \
  "'$tool' list '$book' | grep -qx INDEX.HTM && '$tool' list '$book' | grep -qx XSE1.ORVC && '$tool' list '$book' | grep -qx XTOC.ORVC"
check "cat in any letter case" bash -c "'$tool' cat '$book' index.htm | grep -qi '<title>'"
check "cat of a missing entry exits 1" code_is 1 "$tool" cat "$book" NOPE.HTM
check "usage error exits 64" code_is 64 "$tool" cat "$book"
check "unknown command exits 64" code_is 64 "$tool" frobnicate
check "missing book exits 66" code_is 66 "$tool" list "$work/none"
check "cat of an empty entry prints nothing" bash -c "mkdir -p '$work/e' && : > '$work/e/EMPTY.TXT' && '$tool' pack '$work/e' '$work/eb' --viewer '$carrier' --force 2>/dev/null && [ -z \"\$('$tool' cat '$work/eb' EMPTY.TXT)\" ]"

# Round trip: unpack, pack again, the same entries with the same bytes.
check "unpack" "$tool" unpack "$book" "$work/src2"
check "pack the unpacked folder" "$tool" pack "$work/src2" "$work/again" --viewer "$carrier"
check "same entry names" diff <("$tool" list "$book") <("$tool" list "$work/again")
same_content=0
while IFS= read -r name; do
  cmp -s <("$tool" cat "$book" "$name") <("$tool" cat "$work/again" "$name") || { echo "differs: $name"; same_content=1; }
done < <("$tool" list "$book")
check "same entry contents" test $same_content -eq 0
check "the book carries a search index; unpack leaves it out, pack makes it again" bash -c \
  "'$tool' list '$book' | grep -qx XFTS.ORVC && '$tool' list '$book' | grep -qx XFTS0.ORVC && [ -z \"\$(find '$work/src2' -name 'XFTS*')\" ]"
# An index copied into _book/extra/ from the book before a page changed is
# not packed: pack makes its own from the pages as they are now.
mkdir -p "$work/stale/_book/extra"
printf '<p>zebra</p>' > "$work/stale/A.HTM"
check "pack a one-page book" "$tool" pack "$work/stale" "$work/stale.book" --viewer "$carrier"
"$tool" cat "$work/stale.book" XFTS.ORVC > "$work/stale/_book/extra/XFTS.ORVC"
"$tool" cat "$work/stale.book" XFTS0.ORVC > "$work/stale/_book/extra/XFTS0.ORVC"
printf '<p>quagga</p>' > "$work/stale/A.HTM"
check "pack makes its own index over an unpacked copy" bash -c \
  "'$tool' pack '$work/stale' '$work/stale2.book' --viewer '$carrier' 2>/dev/null && '$tool' search '$work/stale2.book' quagga | tail -n 1 | grep -qx '1 Pages found'"
check "packing onto a book takes only its program bytes" bash -c \
  "'$tool' pack '$src/examples/sample-book' '$work/onbook' --viewer '$book' && cmp -s '$book' '$work/onbook'"

# Hostile names never write outside the target folder.
z='\x78\x9c\xab\x00\x00\x00\x79\x00\x79'  # zlib stream of "x"
printf "PROGRAM#1!#\0!2!#\0#1!#../../ESCAPE.ORVC\xb6$z!2!#../../ESCAPE.ORVC#1!#../OUT.HTM\xb6$z!2!#../OUT.HTM#1!#OK.HTM\xb6$z!2!#OK.HTM" > "$work/hostile"
mkdir -p "$work/h/a/b"
check "unpack of hostile names exits 1" code_is 1 "$tool" unpack "$work/hostile" "$work/h/a/b/out"
check "unpack wrote nothing outside its folder" bash -c "[ ! -e '$work/h/ESCAPE.ORVC' ] && [ ! -e '$work/h/a/ESCAPE.ORVC' ] && [ ! -e '$work/h/a/b/OUT.HTM' ] && [ -f '$work/h/a/b/out/OK.HTM' ]"
check "extract of hostile names exits 1" code_is 1 "$tool" extract "$work/hostile" "$work/h/x/y"
check "extract wrote nothing outside its folder" test ! -e "$work/h/x/OUT.HTM"

# settings, toc, search on the sample book
check "settings prints the title" bash -c "'$tool' settings '$book' | grep -qx 'cInfo.title=A Small Guide to Lighthouses'"
check "toc prints the outline it was packed from" \
  diff <("$tool" toc "$book") <(grep -v '^$' "$src/examples/sample-book/_book/contents.txt" | tr -d '\r')
check "search lists pages and the count" bash -c "'$tool' search '$book' FRESNEL | tail -n 1 | grep -qx '1 Pages found'"
check "blank search prints nothing" bash -c "[ -z \"\$('$tool' search '$book' '   ')\" ]"
check "settings of a missing book exits 66" code_is 66 "$tool" settings "$work/none"

# extract
check "extract" "$tool" extract "$book" "$work/pages"
check "extract writes pages, not internal entries" bash -c "[ -f '$work/pages/INDEX.HTM' ] && [ ! -e '$work/pages/XSE1.ORVC' ]"

# A damaged entry and a shadowed entry.
printf 'PROGRAM#1!#\0!2!#\0' > "$work/damaged"
printf '#1!#A.HTM\xb6not zlib data!2!#A.HTM' >> "$work/damaged"
check "cat of damaged data exits 2" code_is 2 "$tool" cat "$work/damaged" A.HTM
check "damaged message names zlib's text" bash -c "'$tool' cat '$work/damaged' A.HTM 2>&1 | grep -q 'data error'"
check "verify reports the damaged entry" code_is 1 "$tool" verify "$work/damaged"
printf '#1!#XSE1.ORVC\xb6broken!2!#XSE1.ORVC#1!#XTOC.ORVC\xb6broken!2!#XTOC.ORVC#1!#A.HTM\xb6broken!2!#A.HTM' >> "$work/damaged"
check "settings of a damaged entry exits 2" code_is 2 "$tool" settings "$work/damaged"
check "toc of a damaged entry exits 2" code_is 2 "$tool" toc "$work/damaged"
check "search over a damaged page exits 2" code_is 2 "$tool" search "$work/damaged" x
# A book file cut short inside its last entry: verify, unpack and toc name
# the entry and say the file was cut short, zlib's text after it.
head -c -20 "$book" > "$work/cut"
check "verify of a cut book names the entry and the cut" bash -c \
  "'$tool' verify '$work/cut' | grep -qxF 'XTOC.ORVC: stored data cannot be inflated: it ends before its zlib stream does; the book file was cut short (truncated) or not copied whole (zlib: buffer error)'"
check "unpack of a cut book names the entry and the cut" bash -c \
  "'$tool' unpack '$work/cut' '$work/cut.src' 2>&1 | grep -qxF 'ebook-tool: entry '\''XTOC.ORVC'\'' in $work/cut is damaged: it ends before its zlib stream does; the book file was cut short (truncated) or not copied whole (zlib: buffer error)'"
check "toc of a cut book says it was cut short" bash -c \
  "'$tool' toc '$work/cut' 2>&1 >/dev/null | grep -q 'in $work/cut is damaged: it ends before its zlib stream does; the book file was cut short'"

# Without --viewer, pack takes the shipping viewer beside the tool when there
# is one, else the development viewer.
box=$work/toolbox
mkdir -p "$box"
cp "$tool" "$box/ebook-tool"
cp /bin/true "$box/ebook-viewer"
packed_like() {  # packed_like VIEWER: a default pack equals a pack onto VIEWER
  "$box/ebook-tool" pack "$src/examples/sample-book" "$work/default" &&
    "$tool" pack "$src/examples/sample-book" "$work/explicit" --viewer "$1" &&
    cmp -s "$work/default" "$work/explicit"
}
check "default viewer: the development one when alone" packed_like /bin/true
cp /bin/false "$box/ebook-viewer-book"
check "default viewer: the shipping one when present" packed_like /bin/false
rm "$box/ebook-viewer" "$box/ebook-viewer-book"
check "default viewer missing exits 66" code_is 66 "$box/ebook-tool" pack "$src/examples/sample-book" "$work/none"

if [ -n "$viewer" ]; then
  # The viewer carries the start marker once, followed by a zero byte, and the
  # end marker only followed by a zero byte: neither can form a key.
  starts=$(grep -obUa '#1!#' "$viewer" | cut -d: -f1)
  ends=$(grep -obUa '!2!#' "$viewer" | cut -d: -f1)
  check "start marker exactly once in the viewer" test "$(echo "$starts" | grep -c .)" -eq 1
  zero_after() { for at in $1; do [ "$(od -An -tx1 -j $((at + 4)) -N1 "$viewer" | tr -d ' ')" = 00 ] || return 1; done; }
  check "start marker followed by a zero byte" zero_after "$starts"
  check "end marker only followed by a zero byte" zero_after "$ends"
fi

# The keyword index: an author's index.txt is stored, printed by index, given
# back by unpack; a book without one prints nothing.
k=$work/keywords; rm -rf "$k" && mkdir -p "$k/_book"
printf '<title>Home</title>' > "$k/INDEX.HTM"; printf '<title>Page</title>' > "$k/PAGE.HTM"
printf 'Page\tPAGE.HTM#top\nPages\n  home\tINDEX.HTM\n  home\tPAGE.HTM\n' > "$k/_book/index.txt"
check "pack a book with a keyword index" "$tool" pack "$k" "$work/kb" --viewer "$carrier"
check "index prints the author's lines" diff <("$tool" index "$work/kb") "$k/_book/index.txt"
check "unpack gives index.txt back" bash -c \
  "'$tool' unpack '$work/kb' '$work/ku' 2>/dev/null && cmp '$work/ku/_book/index.txt' '$k/_book/index.txt'"
check "index of a book without one prints nothing" bash -c "[ -z \"\$('$tool' index '$book')\" ]"
# A manual's own index drafts the book's: Sphinx's genindex, sub entries nested.
k=$work/sphinx-index; rm -rf "$k" && mkdir -p "$k/lib"
printf '<title>Home</title>' > "$k/index.html"; printf '<title>os</title>' > "$k/lib/os.html"
printf '<title>Index</title><table class="indextable"><tr><td><ul><li><a href="lib/os.html#abort">abort()</a><ul><li><a href="lib/os.html#os.abort">(in module os)</a></li></ul></li><li>abc<ul><li><a href="index.html#abc">module</a></li></ul></li></ul></td></tr></table>' > "$k/genindex.html"
check "pack drafts the index of a Sphinx manual" "$tool" pack "$k" "$work/sb" --viewer "$carrier"
check "index prints the drafted keywords, sub keywords below theirs" diff <("$tool" index "$work/sb") \
  <(printf 'abc\n  module\tindex.html#abc\nabort()\tlib/os.html#abort\n  (in module os)\tlib/os.html#os.abort\n')

. "$(dirname "$0")/tool_authoring.sh"
. "$(dirname "$0")/tool_manuals.sh"
. "$(dirname "$0")/tool_checks.sh"
. "$(dirname "$0")/tool_hostile.sh"
. "$(dirname "$0")/tool_import.sh"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
