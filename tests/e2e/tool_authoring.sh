# ebook-tool check, pack's forgiving rules and contents (sourced by
# tool_test.sh, which provides $tool, $carrier, $work and check).

# A small book without faults: settings, contents and two linked pages.
good_book() {
  rm -rf "$1" && mkdir -p "$1/_book" "$1/SUB"
  printf '[cSettings]\r\nDATA=1111111111000000000100000000201110\r\nhome=INDEX.HTM\r\n[cEve]\r\nwidth=600\r\nheight=400\r\n[cTool]\r\nBL1=Back\r\n[PFiles]\r\nUseTOC=1\r\n' > "$1/_book/settings.ini"
  printf 'Home\tINDEX.HTM\nPart\n  Page\tSUB/PAGE.HTM\n' > "$1/_book/contents.txt"
  printf '<html><title>Home</title>\n<a href="SUB/PAGE.HTM">on</a> <a href="https://example.org/">out</a></html>\n' > "$1/INDEX.HTM"
  printf '<html><title>Page</title><a href="../index.htm#top">home</a><img src="../PIC.PNG"></html>\n' > "$1/SUB/PAGE.HTM"
  printf 'png' > "$1/PIC.PNG"
}

# Runs the cases on standard input, one a line: what|change|code|line. Each
# makes the faultless book afresh in FOLDER (as $b), applies the change (shell
# code), runs check, and wants its exit code and a line it prints.
check_cases() {  # check_cases FOLDER
  local what change code line out rc
  while IFS='|' read -r what change code line; do
    b=$1; good_book "$b"
    eval "$change"
    out=$("$tool" check "$b" 2>&1); rc=$?
    check "check: $what (exit $code)" test "$rc" -eq "$code"
    check "check: $what (says '$line')" grep -qF -- "$line" <<<"$out"
  done
}

good_book "$work/good"
check "check of a faultless book prints nothing, exits 0" \
  bash -c "[ -z \"\$('$tool' check '$work/good' 2>&1)\" ]"
# Links that differ from a stored name only in the case of letters beyond
# ASCII find their page in the viewer, in a UTF-8 and a windows-1252 name.
b=$work/letters; good_book "$b"
printf '<html>x</html>' > "$b/$(printf '\xc3\x89T\xc3\x89.HTM')"  # ÉTÉ.HTM in UTF-8
printf '<html>x</html>' > "$b/$(printf '\x8cUVRE.HTM')"              # ŒUVRE.HTM in windows-1252
printf '<a href="\xc3\xa9t\xc3\xa9.htm">a</a><a href="\xc5\x93uvre.htm">b</a>\n' >> "$b/INDEX.HTM"
check "check finds pages whatever the case of their letters beyond ASCII" \
  bash -c "[ -z \"\$('$tool' check '$b' 2>&1)\" ]"
check "check of the sample book exits 0" "$tool" check "$src/examples/sample-book"

# Each case: a change to the faultless book, the exit code of check, and a
# line check must print (file:line: kind: message).
settings_line() { sed -i "s/^$1=.*\r\$/$1=$2\r/" "$b/_book/settings.ini"; }
check_cases "$work/case" <<'CASES'
no settings|rm "$b/_book/settings.ini"|0|_book/settings.ini: note: missing; pack drafts it: opens on INDEX.HTM
no book folder|rm -r "$b/_book"|0|_book/contents.txt: note: missing; pack drafts it: 2 pages
byte-order mark|sed -i '1s/^/\xef\xbb\xbf/' "$b/_book/settings.ini"|0|_book/settings.ini:1: warning: begins with a UTF-8 byte-order mark
_Book folder|mv "$b/_book" "$b/_Book"|0|_Book: warning: pack reads it
window height below zero|settings_line height -5|1|_book/settings.ini:6: error: height=-5
width not a number|settings_line width abc|0|_book/settings.ini:5: warning: width=abc is not a whole number; the viewer uses the default window width 640
four switches|settings_line DATA 1111|0|_book/settings.ini:2: warning: DATA has 4 switches
two hundred switches|settings_line DATA "$(printf '1%.0s' {1..200})"|0|_book/settings.ini:2: warning: DATA has 200 switches; the viewer reads 34 (0 to 33) and ignores the 166 after them; write 34
home names no page|settings_line home NONE.HTM|1|_book/settings.ini:3: error: home=NONE.HTM names no page
misspelt key|sed -i 's/^height=/hieght=/' "$b/_book/settings.ini"|0|_book/settings.ini:6: warning: the viewer reads no key 'hieght' in [cEve]
no captions|sed -i '/^BL1=/d' "$b/_book/settings.ini"|0|warning: no captions BL1 to BL10
contents names no page|sed -i 's/SUB\/PAGE.HTM/SUB\/NONE.HTM/' "$b/_book/contents.txt"|1|_book/contents.txt:3: error: names the page SUB/NONE.HTM
contents indented by TAB|printf '\tINDEX.HTM\n' >> "$b/_book/contents.txt"|1|_book/contents.txt:4: error: begins with a TAB
contents line without TAB|printf 'Lost INDEX.HTM\n' >> "$b/_book/contents.txt"|0|_book/contents.txt:4: warning: opens no page and holds none
contents badly indented|printf '   Three\tINDEX.HTM\n' >> "$b/_book/contents.txt"|1|_book/contents.txt:4: error: indented by 3 spaces
contents not shown|sed -i 's/^UseTOC=1/UseTOC=0/' "$b/_book/settings.ini"|0|_book/contents.txt: warning: UseTOC is not 1
link to no page|printf '<a href="GONE.HTM">x</a>\n' >> "$b/INDEX.HTM"|0|INDEX.HTM:3: warning: links to GONE.HTM, which is not in the book
missing picture|rm "$b/PIC.PNG"|0|SUB/PAGE.HTM:1: warning: shows the picture ../PIC.PNG, which is missing
link read from the wrong folder|printf '<a href="SUB/PAGE.HTM">x</a>' >> "$b/SUB/PAGE.HTM"|0|SUB/PAGE.HTM:2: warning: links to SUB/PAGE.HTM (SUB/SUB/PAGE.HTM from here), which is not in the book
two names, one in other letter case|printf x > "$b/index.htm"|0|index.htm: note: differs from INDEX.HTM only in letter case
link out of the folder|ln -s /etc/hostname "$b/HOST.TXT"|0|HOST.TXT: note: a link to /etc/hostname, outside the source folder: copied into the book
link to the whole file system|ln -s / "$b/ROOT"|0|ROOT: warning: a link to /, the whole file system; left out
link to a device|ln -s /dev/null "$b/NULL"|0|NULL: warning: a link to something that is not a file (a device?); left out
circle of links|ln -s LOOP2 "$b/LOOP1"; ln -s LOOP1 "$b/LOOP2"|0|LOOP1: warning: a link that leads round in a circle of links; left out
an earlier book inside|cp "$carrier" "$b/OLD"|0|OLD: warning: a program (an earlier book?)
CASES
b=$work/many; good_book "$b"
rm "$b/_book/settings.ini"; printf '\tX\n' >> "$b/_book/contents.txt"
check "check lists every problem at once" bash -c \
  "[ \"\$('$tool' check '$b' 2>&1 | grep -c ': error: ')\" -eq 2 ]"  # TAB, page X (pack drafts the settings)

# pack runs the checks first.
b=$work/refused; good_book "$b"; sed -i 's/^home=.*\r$/home=NONE.HTM\r/' "$b/_book/settings.ini"
check "pack refuses errors (exit 1) and makes no book" bash -c \
  "! '$tool' pack '$b' '$work/refused.book' --viewer '$carrier' 2>/dev/null; [ \$? -eq 0 ] && [ ! -e '$work/refused.book' ]"
check "pack --force makes the book anyway" "$tool" pack "$b" "$work/refused.book" --viewer "$carrier" --force

# pack is forgiving where the intent is clear.
b=$work/forgiving; good_book "$b"
mv "$b/_book" "$b/_Book"; mv "$b/_Book/settings.ini" "$b/_Book/Settings.INI"
sed -i '1s/^/\xef\xbb\xbf/' "$b/_Book/Settings.INI"
printf x > "$b/.nojekyll"; mkdir -p "$b/.git"; printf x > "$b/.git/HEAD"
ln -s INDEX.HTM "$b/ALIAS.HTM"
(cd "$b" && "$tool" pack . mybook --viewer "$carrier" 2>/dev/null && "$tool" pack . mybook --viewer "$carrier" 2>/dev/null)
check "pack to a bare file name, inside the source folder" test -x "$b/mybook"
check "the byte-order mark is left out of the settings" bash -c \
  "'$tool' settings '$b/mybook' | grep -qx 'cSettings.home=INDEX.HTM'"
check "_Book/Settings.INI is read as the settings, not packed as a page" bash -c \
  "'$tool' list '$b/mybook' | grep -qx XSE1.ORVC && ! '$tool' list '$b/mybook' | grep -qi settings"
check "no dot-files and not its own output" bash -c \
  "! '$tool' list '$b/mybook' | grep -qiE '^\.|NOJEKYLL|HEAD|MYBOOK'"
check "a link inside the folder is an entry by its own path" bash -c \
  "cmp -s <('$tool' cat '$b/mybook' ALIAS.HTM) '$b/INDEX.HTM'"
b=$work/outlink; good_book "$b"; ln -s /etc/hostname "$b/HOST.TXT"
check "pack copies a link to a file every user may read" bash -c \
  "'$tool' pack '$b' '$work/outlink.book' --viewer '$carrier' 2>/dev/null && cmp -s <('$tool' cat '$work/outlink.book' HOST.TXT) /etc/hostname"
check "pack --no-copy-links leaves it out of the book" bash -c \
  "'$tool' pack '$b' '$work/outlink.book' --viewer '$carrier' --no-copy-links 2>/dev/null && ! '$tool' list '$work/outlink.book' | grep -qx HOST.TXT"
# A linked folder (Debian's fonts and scripts) is copied; one in the packer's
# home, or one not every user may read, only with --copy-links.
mkdir -p "$work/shared/js" "$work/private"; printf 'var x;' > "$work/shared/js/lib.js"
printf secret > "$work/private/key.txt"; chmod 600 "$work/private/key.txt"
ln -s "$work/shared" "$b/static"; ln -s "$work/private/key.txt" "$b/KEY.TXT"; ln -s .. "$b/UP"
# A command whose book is used afterwards is read whole before its output is
# searched: grep -q stops at the first match, and the command, still writing,
# would die of the closed pipe before its book is written.
check "pack copies a linked folder, refuses a cycle, leaves a private file out naming --copy-links" bash -c \
  "out=\$('$tool' pack '$b' '$work/outlink.book' --viewer '$carrier' 2>&1) && '$tool' list '$work/outlink.book' | grep -qx STATIC/JS/LIB.JS && ! '$tool' list '$work/outlink.book' | grep -qx KEY.TXT && grep -q 'KEY.TXT: warning: .*not every user may read it; copy it in, or pack with --copy-links' <<<\"\$out\" && grep -q 'UP: warning: .*a folder that holds the source folder (a cycle); left out' <<<\"\$out\""
check "a link into the packer's home is left out; --copy-links copies it" bash -c \
  "out=\$(HOME='$work/shared' '$tool' pack '$b' '$work/outlink.book' --viewer '$carrier' 2>&1) && grep -q 'static: warning: .*it lies in your home folder' <<<\"\$out\" && ! '$tool' list '$work/outlink.book' | grep -qx STATIC/JS/LIB.JS && HOME='$work/shared' '$tool' pack '$b' '$work/outlink.book' --viewer '$carrier' --copy-links 2>/dev/null && '$tool' list '$work/outlink.book' | grep -qx KEY.TXT"

# contents: home first, then breadth first through the links, nested by
# folder; pages no link reaches last.
b=$work/contents; good_book "$b"; rm "$b/_book/contents.txt"
printf '<title>\n  Second &amp;\n more </title><a href="SUB/PAGE.HTM">p</a>' > "$b/TWO.HTM"
printf '<title>Home</title><a href="TWO.HTM">2</a><a href="sub/page.htm">p</a>' > "$b/INDEX.HTM"
printf '<title>Alone</title>' > "$b/SUB/ALONE.HTM"
check "contents writes a first contents.txt" "$tool" contents "$b"
check "contents: home, linked pages in link order, unreached last" diff "$b/_book/contents.txt" - <<'OUTLINE'
Home	INDEX.HTM
Second & more	TWO.HTM
SUB
  Page	SUB/PAGE.HTM
Pages no link reaches
  SUB
    Alone	SUB/ALONE.HTM
OUTLINE
check "contents refuses to replace contents.txt" code_is 1 "$tool" contents "$b"

# A manual's own order: the rel="next" chain, nested by folder index pages,
# the site's name taken off the titles, references decoded.
b=$work/chain; mkdir -p "$b/part"
page() { printf '<title>%s &#8212; Site</title><link rel="next" href="%s">' "$2" "$3" > "$b/$1"; }
page index.html 'Home' part/index.html
page part/index.html 'Part &amp; One' b.html
page part/b.html 'Second' a.html
page part/a.html 'Third' ''
printf '<title>Lonely &#8212; Site</title>' > "$b/lonely.html"
check "contents follows the next-page chain" diff <("$tool" contents "$b" --stdout) - <<'OUTLINE'
Home	INDEX.HTML
Part & One	PART/INDEX.HTML
  Second	PART/B.HTML
  Third	PART/A.HTML
Pages no link reaches
  Lonely	LONELY.HTML
OUTLINE
# Sibling pages titled alike are told apart by their file names.
b2=$work/alike; mkdir -p "$b2"
printf '<title>Home &#8212; Site</title><link rel="next" href="genindex-A.html">' > "$b2/index.html"
printf '<title>Index &#8212; Site</title><link rel="next" href="genindex-B.html">' > "$b2/genindex-A.html"
printf '<title>Index &#8212; Site</title>' > "$b2/genindex-B.html"
check "contents names the files of pages titled alike" diff <("$tool" contents "$b2" --stdout) - <<'OUTLINE'
Home	INDEX.HTML
Index (genindex-A.html)	GENINDEX-A.HTML
Index (genindex-B.html)	GENINDEX-B.HTML
OUTLINE
# doxygen's navigation tree, with the sections of a page below it.
b3=$work/doxygen; mkdir -p "$b3/d1"
printf '<title>Proj: Main Page</title>' > "$b3/index.html"
printf '<title>Proj: Guide</title><h2 id="autotoc_md1">Setup</h2>' > "$b3/d1/guide.html"
printf 'var NAVTREE = [ [ "Proj", "index.html", [ [ "Guide", "d1/guide.html", [ [ "Setup", "d1/guide.html#autotoc_md1", null ], [ "Use", "d1/guide.html#Use", null ] ] ] ] ] ];\n' > "$b3/navtreedata.js"
check "contents keeps the sections doxygen lists below their page" diff <("$tool" contents "$b3" --stdout) - <<'OUTLINE'
Proj	INDEX.HTML
Guide	D1/GUIDE.HTML
  Setup	D1/GUIDE.HTML#autotoc_md1
  Use	D1/GUIDE.HTML#Use
OUTLINE
# A home page and a tree's link that name a page in another case of a
# letter beyond ASCII are drafted by the page's stored name.
b4=$work/folded; mkdir -p "$b4/_book"
printf '[cSettings]\nhome=caf\xc3\xa9.html\n' > "$b4/_book/settings.ini"
printf '<title>Caf\xc3\xa9</title>' > "$b4/CAF$(printf '\xc3\x89').html"
printf '<title>Other</title>' > "$b4/other.html"
printf 'var NAVTREE = [ [ "Top", "caf\xc3\xa9.html", [ [ "Other", "other.html", null ] ] ] ];\n' > "$b4/navtreedata.js"
check "contents finds the home page and tree links in any letter case" diff <("$tool" contents "$b4" --stdout) - <<OUTLINE
Top	CAF$(printf '\xc3\x89').HTML
Other	OTHER.HTML
OUTLINE
check "pack drafts settings and contents for a bare folder" bash -c \
  "out=\$('$tool' pack '$b' '$work/chain.book' --viewer '$carrier' 2>&1) && grep -q '^drafted settings.ini: opens on INDEX.HTML' <<<\"\$out\" && '$tool' settings '$work/chain.book' | grep -qx 'cInfo.title=Site'"
check "init writes the drafts for editing" bash -c \
  "'$tool' init '$b' 2>/dev/null && [ -f '$b/_book/settings.ini' ] && [ -f '$b/_book/contents.txt' ] && '$tool' check '$b'"
check "pack refuses to replace a file of its source folder" bash -c \
  "cp '$b/_book/settings.ini' '$work/settings.copy'; ! '$tool' pack '$b' '$b/_book/settings.ini' --viewer '$carrier' 2>/dev/null && cmp -s '$b/_book/settings.ini' '$work/settings.copy'"
check "what contents writes, check accepts" "$tool" check "$b"
