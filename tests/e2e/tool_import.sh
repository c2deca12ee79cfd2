# ebook-tool import and pack of EPUB and CHM files (sourced by tool_test.sh,
# which provides $tool, $carrier, $work and check). EPUBs are zipped by
# Python; CHMs written by the test's make_chm ($EBOOK_MAKE_CHM), without
# which, and in a tool built without the readers, the cases are skipped.
make_chm=${EBOOK_MAKE_CHM:-}

# A small EPUB 3 (see write_epub.py).
write_epub() { python3 "$(dirname "$0")/write_epub.py" "$@"; }  # write_epub OUT [PACKAGE-NAME]

if [[ $("$tool" import /dev/null "$work/none" 2>&1) != *"name an EPUB"* ]]; then
  echo "skipped: import (not in this tool)"
elif ! command -v python3 >/dev/null; then
  echo "skipped: import (no python3 to write an EPUB)"
else
  write_epub "$work/lights.epub"
  check "import an EPUB (into DIR/)" "$tool" import "$work/lights.epub" "$work/lights/"
  check "import keeps the EPUB's paths" test -f "$work/lights/OEBPS/text/b.xhtml"
  check "import drafts the settings from the package" bash -c \
    "grep -q '^title=Harbour Lights' '$work/lights/_book/settings.ini' && grep -q '^author=A. Keeper' '$work/lights/_book/settings.ini' && grep -q '^home=OEBPS/TEXT/A.XHTML' '$work/lights/_book/settings.ini'"
  check "import writes the nav as contents" diff "$work/lights/_book/contents.txt" \
    <(printf 'The harbour\tOEBPS/TEXT/A.XHTML\n  The lamp\tOEBPS/TEXT/B.XHTML#lamp\n')
  check "an imported folder checks clean" bash -c "[ -z \"\$('$tool' check '$work/lights' 2>&1)\" ]"
  check "pack takes an EPUB" "$tool" pack "$work/lights.epub" "$work/lights-book" --viewer "$carrier"
  check "the packed EPUB has its contents" diff <("$tool" toc "$work/lights-book") \
    "$work/lights/_book/contents.txt"
  check "search finds the EPUB's XHTML pages" bash -c \
    "'$tool' search '$work/lights-book' paraffin | grep -q '^OEBPS/TEXT/B.XHTML'"
  check "pack leaves no temporary folder" bash -c "! ls -d '$TMPDIR'/ebook-tool-import-* 2>/dev/null"

  # Refused: the message, exit 66 and nothing written.
  mkdir -p "$work/taken" && echo keep > "$work/taken/mine.txt"
  check "import refuses a folder that holds files" code_is 66 "$tool" import "$work/lights.epub" "$work/taken"
  check "and leaves it as it was" test "$(ls "$work/taken")" = mine.txt
  write_epub "$work/broken.epub" OEBPS/other.opf
  out=$("$tool" import "$work/broken.epub" "$work/broken" 2>&1); rc=$?
  check "import of an EPUB without its package exits 66" test "$rc" -eq 66
  check "and says why" grep -qF "has no package file OEBPS/content.opf" <<<"$out"
  check "and writes nothing" bash -c "! ls -d '$work/broken' '$work'/.broken.import-* 2>/dev/null"
  check "pack of a broken EPUB makes no book" bash -c \
    "! '$tool' pack '$work/broken.epub' '$work/broken-book' --viewer '$carrier' 2>/dev/null && [ ! -e '$work/broken-book' ]"
fi

if [ -n "$make_chm" ]; then
  h=$work/help-src; mkdir -p "$h/html"
  printf '<html><title>Start</title>Welcome to the lamp.</html>' > "$h/index.htm"
  printf '<html><title>Oil</title>Which oil <a href="../index.htm">burns</a>.</html>' > "$h/html/oil.htm"
  printf '<ul><li><object type="text/sitemap"><param name="Name" value="Start"><param name="Local" value="index.htm"></object><ul><li><object type="text/sitemap"><param name="Name" value="Oil"><param name="Local" value="html\\oil.htm"></object></ul></ul>' > "$h/help.hhc"
  printf '<ul><li><object type="text/sitemap"><param name="Name" value="oil"><param name="Local" value="html/oil.htm"></object></ul>' > "$h/help.hhk"
  "$make_chm" "$work/help.chm" "$h" "Lamp Help" index.htm
  check "import a CHM" "$tool" import "$work/help.chm" "$work/help"
  check "import writes the CHM's contents" diff "$work/help/_book/contents.txt" \
    <(printf 'Start\tINDEX.HTM\n  Oil\tHTML/OIL.HTM\n')
  check "import keeps the keyword index" diff "$work/help/_book/index.txt" <(printf 'oil\tHTML/OIL.HTM\n')
  check "import titles the book from the CHM" grep -q '^title=Lamp Help' "$work/help/_book/settings.ini"
  check "pack takes a CHM" "$tool" pack "$work/help.chm" "$work/help-book" --viewer "$carrier"
  check "the packed CHM's pages are searched" bash -c "'$tool' search '$work/help-book' 'which oil' | grep -q '^HTML/OIL.HTM'"
  check "import of a damaged CHM exits 66" bash -c \
    "head -c 200 '$work/help.chm' > '$work/bad.chm'; '$tool' import '$work/bad.chm' '$work/bad' 2>/dev/null; [ \$? -eq 66 ] && [ ! -e '$work/bad' ]"
else
  echo "skipped: CHM import (no make_chm)"
fi
