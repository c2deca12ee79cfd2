#!/usr/bin/env bash
# ebook-tool.exe end to end under Wine, with Windows paths: drive letters,
# backslashes, relative paths and a folder name outside ASCII. Every command
# a book author uses: pack, list, cat, extract, unpack, verify, settings, toc,
# search; exit codes; hostile names that Windows would read as paths.
set -uo pipefail
exe=${EBOOK_TOOL_EXE:?}; src=${EBOOK_SOURCE_DIR:?}
: "${WINEPREFIX:?run it with a private WINEPREFIX}"
export WINEDEBUG=-all
. "$(dirname "$0")/common.sh"

# Wine shows the build machine's root as drive Z:.
win() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
tool() { wine "$exe" "$@"; }

home="$work/Été à lire"  # blanks and a name outside ASCII all the way
mkdir -p "$home"
cp -r "$src/examples/sample-book" "$home/source"
book="$home/Phare.exe"

# The tool itself carries the book: a Windows program with its own overlay
# rules (stripped, so that its symbol table is no overlay to cut).
carrier="$work/carrier.exe"
"${EBOOK_MINGW_STRIP:-i686-w64-mingw32-strip}" -o "$carrier" "$exe"
exe_for_books=$carrier
check "pack with drive-letter paths" tool pack "$(win "$home/source")" "$(win "$book")" --viewer "$(win "$carrier")"
check "the book still runs as its program" bash -c "wine '$book' --help | grep -q '^usage: ebook-tool'"
check "packing onto a book takes only its program bytes" bash -c \
  "wine '$exe' pack '$(win "$home/source")' '$(win "$work/onbook.exe")' --viewer '$(win "$book")' 2>/dev/null && cmp -s '$book' '$work/onbook.exe'"
check "verify" code_is 0 tool verify "$(win "$book")"
check "list holds pages and internal entries" bash -c \
  "wine '$exe' list '$(win "$book")' > '$work/list' && grep -qx INDEX.HTM '$work/list' && grep -qx XSE1.ORVC '$work/list'"
check "list lines end in a bare newline" bash -c "! grep -q $'\r' '$work/list'"
check "cat keeps an entry's bytes" bash -c \
  "wine '$exe' cat '$(win "$book")' IMAGES/LANTERN.PNG | cmp -s - '$src/examples/sample-book/IMAGES/LANTERN.PNG'"
check "cat in any letter case" bash -c "wine '$exe' cat '$(win "$book")' index.htm | grep -qi '<title>'"
check "forward slashes after the drive" bash -c "wine '$exe' list 'Z:${book}' | grep -qx INDEX.HTM"

# Relative paths with backslashes, from inside the folder.
check "relative paths" bash -c "cd '$home' && wine '$exe' extract 'Phare.exe' '.\\pages\\deep' >/dev/null"
check "extract wrote pages, not internal entries" bash -c \
  "[ -f '$home/pages/deep/INDEX.HTM' ] && [ -f '$home/pages/deep/IMAGES/LANTERN.PNG' ] && [ ! -e '$home/pages/deep/XSE1.ORVC' ]"
check "extracted bytes are the source's" cmp -s "$home/pages/deep/IMAGES/LANTERN.PNG" "$src/examples/sample-book/IMAGES/LANTERN.PNG"

# Round trip: unpack, pack again, the same entries with the same bytes.
check "unpack" tool unpack "$(win "$book")" "$(win "$home/unpacked")"
check "pack the unpacked folder" tool pack "$(win "$home/unpacked")" "$(win "$home/again.exe")" --viewer "$(win "$exe_for_books")"
check "same entry names" diff <(tool list "$(win "$book")") <(tool list "$(win "$home/again.exe")")
check "same book" cmp -s "$book" "$home/again.exe"

# What the Linux tool makes of the same source and carrier, byte for byte.
if [ -n "${EBOOK_TOOL:-}" ] && [ -x "${EBOOK_TOOL}" ]; then
  "$EBOOK_TOOL" pack "$home/source" "$work/linux.exe" --viewer "$carrier" 2>/dev/null
  check "the same book as the Linux tool makes" cmp -s "$book" "$work/linux.exe"
fi

check "settings" bash -c "wine '$exe' settings '$(win "$book")' | grep -qx 'cInfo.title=A Small Guide to Lighthouses'"
check "toc prints the outline it was packed from" \
  diff <(tool toc "$(win "$book")") <(grep -v '^$' "$src/examples/sample-book/_book/contents.txt" | tr -d '\r')
check "search lists pages and the count" bash -c "wine '$exe' search '$(win "$book")' FRESNEL | tail -n 1 | grep -qx '1 Pages found'"

# Exit codes.
check "missing entry exits 1" code_is 1 tool cat "$(win "$book")" NOPE.HTM
check "usage error exits 64" code_is 64 tool cat "$(win "$book")"
check "missing book exits 66" code_is 66 tool list "$(win "$home/none.exe")"
check "a folder is no book (66)" code_is 66 tool list "$(win "$home")"

# Names a Windows file system reads as paths or devices never lead outside
# the target folder.
z='\x78\x9c\xab\x00\x00\x00\x79\x00\x79'  # zlib stream of "x"
hostile="$work/hostile"
printf 'PROGRAM#1!#\0!2!#\0' > "$hostile"
for name in '..\\..\\ESCAPE.HTM' 'SUB\\..\\..\\UP.HTM' 'C:\\ROOT.HTM' 'C:DRIVE.HTM' 'CON' 'AUX.HTM' \
    'STREAM.HTM:HIDDEN' $'COM\xB9.HTM' 'OK.HTM' $'CAF\xE9.HTM'; do
  printf "#1!#%s\xb6$z!2!#%s" "$name" "$name" >> "$hostile"
done
mkdir -p "$work/h/a/b"
check "extract of hostile names exits 1" code_is 1 tool extract "$(win "$hostile")" "$(win "$work/h/a/b/out")"
check "unpack of hostile names exits 1" code_is 1 tool unpack "$(win "$hostile")" "$(win "$work/h/a/b/un")"
check "nothing written outside the folders" bash -c \
  "[ -z \"\$(find '$work/h' -type f ! -path '*/out/*' ! -path '*/un/*')\" ] && [ -f '$work/h/a/b/out/OK.HTM' ]"
check "no file named after a device or stream" bash -c \
  "[ -z \"\$(find '$work/h' -iname 'CON*' -o -iname 'AUX*' -o -iname 'COM*' -o -name '*:*')\" ]"
# A name made on a Western Windows (windows-1252) keeps its characters.
check "a windows-1252 name lands as its Unicode name" test -f "$work/h/a/b/out/CAFé.HTM"
check "and unpacks the same way" test -f "$work/h/a/b/un/CAFé.HTM"

# The Windows tool is built without the EPUB and CHM readers, and says so.
printf 'PK\003\004' > "$work/novel.epub"
for command in import pack; do
  check "$command of an EPUB says it is not in this build (exit 66)" bash -c \
    "out=\$(wine '$exe' $command '$(win "$work/novel.epub")' '$(win "$work/novel")' 2>&1); [ \$? -eq 66 ] && grep -q 'not read in this build' <<<\"\$out\" && [ ! -e '$work/novel' ]"
done

echo "tool_windows: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
