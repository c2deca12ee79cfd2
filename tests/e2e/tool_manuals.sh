# Drafted contents of the shapes real manuals come in, a few pages each
# (sourced by tool_test.sh).

# DocBook: a next chain, the section named by the navigation's Up link.
m=$work/docbook; mkdir -p "$m"
db() {  # db FILE TITLE NEXT UP
  printf '<title>%s</title><link rel="next" href="%s"><a accesskey="u" href="%s">Up</a>' "$2" "$3" "$4" > "$m/$1"
}
db index.html 'The Manual 1.0' ch1.html ''
db ch1.html 'Chapter 1. Start' s11.html index.html
db s11.html '1.1. First' s12.html ch1.html
db s12.html '1.2. Second' ch2.html ch1.html
db ch2.html 'Chapter 2. End' '' index.html
check "contents nests a DocBook manual by its Up links" diff <("$tool" contents "$m" --stdout) - <<'OUTLINE'
The Manual 1.0	INDEX.HTML
Chapter 1. Start	CH1.HTML
  1.1. First	S11.HTML
  1.2. Second	S12.HTML
Chapter 2. End	CH2.HTML
OUTLINE

# texinfo: the manual's name in parentheses, a page that only redirects,
# a page with an Up link but no place in the chain.
m=$work/texinfo; mkdir -p "$m"
ti() {  # ti FILE CAPTION NEXT UP
  printf '<title>%s (Some Manual (version 7.3))</title><link rel="next" href="%s"><link rel="up" href="%s">' "$2" "$3" "$4" > "$m/$1"
}
ti index.html Top Preface.html ''
ti Preface.html Preface Using.html index.html
ti Using.html Using '' index.html
ti Details.html Details '' Using.html
printf '<a href="Details.html">d</a>' >> "$m/Using.html"
printf '<meta http-equiv="Refresh" content="0; url=Using.html"><title>Old (Some Manual (version 7.3))</title>' > "$m/old-name.html"
printf '<a href="old-name.html">o</a>' >> "$m/Preface.html"
check "contents drops the manual's name and redirect pages; a missed page follows its Up page" \
  diff <("$tool" contents "$m" --stdout) - <<'OUTLINE'
Top	INDEX.HTML
Preface	PREFACE.HTML
Using	USING.HTML
  Details	DETAILS.HTML
OUTLINE
check "pack titles the book by the manual's name and packs the redirect page" bash -c \
  "'$tool' pack '$m' '$work/texinfo.book' --viewer '$carrier' 2>/dev/null && '$tool' settings '$work/texinfo.book' | grep -qx 'cInfo.title=Some Manual (version 7.3)' && '$tool' list '$work/texinfo.book' | grep -qx OLD-NAME.HTML"

# mdBook: the numbered sidebar on the home page, its sections in their own list.
m=$work/mdbook; mkdir -p "$m"
nav='<nav><ol class="chapter"><li><a href="intro.html">Intro</a></li><li><a href="a.html"><strong>1.</strong> A</a></li><li><ol class="section"><li><a href="a1.html"><strong>1.1.</strong> A one</a></li></ol></li><li><a href="b.html"><strong>2.</strong> B</a></li></ol></nav><a href="https://example.org/">out</a>'
for p in index:Intro intro:Intro a:A a1:'A one' b:B; do
  printf '<title>%s - Book</title>%s' "${p#*:}" "$nav" > "$m/${p%%:*}.html"
done
check "contents follows an mdBook's sidebar" diff <("$tool" contents "$m" --stdout) - <<'OUTLINE'
Intro	INDEX.HTML
Intro	INTRO.HTML
1. A	A.HTML
  1.1. A one	A1.HTML
2. B	B.HTML
OUTLINE

# gi-docgen: a Devhelp index lists the classes; the links reach more pages,
# whose entries go below the page of their class.
m=$work/gidocgen; mkdir -p "$m"
printf '<book name="Lib"><chapters><sub name="Guide" link="guide.html"/><sub name="Classes" link="index.html#classes"><sub name="Button" link="class.Button.html"/><sub name="Label" link="class.Label.html"/></sub></chapters></book>' > "$m/lib.devhelp2"
printf '<title>Lib</title><a href="guide.html">g</a><a href="class.Button.html">b</a><a href="class.Label.html">l</a>' > "$m/index.html"
printf '<title>Lib: Guide</title><a href="method.Button.click.html">c</a>' > "$m/guide.html"
printf '<title>Lib: Button</title><a href="method.Button.click.html">c</a><a href="method.Button.press.html">p</a>' > "$m/class.Button.html"
printf '<title>Lib: Label</title>' > "$m/class.Label.html"
printf '<title>Lib: Button.click</title>' > "$m/method.Button.click.html"
printf '<title>Lib: Button.press</title>' > "$m/method.Button.press.html"
check "contents keeps a Devhelp index and puts the pages it misses below their class" \
  diff <("$tool" contents "$m" --stdout) - <<'OUTLINE'
Lib	INDEX.HTML
Guide	GUIDE.HTML
Classes	INDEX.HTML#classes
  Button	CLASS.BUTTON.HTML
    Button.click	METHOD.BUTTON.CLICK.HTML
    Button.press	METHOD.BUTTON.PRESS.HTML
  Label	CLASS.LABEL.HTML
OUTLINE

# Letter-case twins (texinfo's index.html and Index.html): one is packed
# under a name of its own, and the packed pages and style sheets link to it.
m=$work/twins; mkdir -p "$m"
printf '<title>Top</title><link rel="stylesheet" href="s.css"><a href="Index.html#A">i</a><a href="index.html">t</a>' > "$m/index.html"
printf '<title>Index</title><a href="index.html">top</a>' > "$m/Index.html"
printf 'a { background: url(Index.html) }\n' > "$m/s.css"
check "check says what pack does of twins, as a note" bash -c \
  "'$tool' check '$m' 2>&1 | grep -qx 'Index.html: note: differs from index.html only in letter case, which entry names do not tell apart: packed as Index-2.html, with the links to it in the book'\"'\"'s pages and style sheets rewritten'"
check "pack packs both twins in one step" bash -c \
  "'$tool' pack '$m' '$work/twins.book' --viewer '$carrier' 2>/dev/null && '$tool' cat '$work/twins.book' INDEX-2.HTML | grep -q '<title>Index'"
check "the packed copies link to the renamed twin, the source is unchanged" bash -c \
  "'$tool' cat '$work/twins.book' INDEX.HTML | grep -qF '<a href=\"Index-2.html#A\">i</a><a href=\"index.html\">t</a>' && '$tool' cat '$work/twins.book' S.CSS | grep -qF 'url(Index-2.html)' && grep -qF 'href=\"Index.html#A\"' '$m/index.html'"
check "the contents list both twins" bash -c \
  "'$tool' contents '$m' --stdout | grep -qxP 'Index\tINDEX-2.HTML'"

# mdBook's links to the books beside it: one warning per target, counting the pages.
m=$work/linksout; mkdir -p "$m/sub"
printf '<title>A</title><a href="../std/index.html#x">std</a><a href="sub/b.html">b</a>' > "$m/index.html"
printf '<title>B</title><a href="../../std/index.html">std</a><a href="../../std/other.html">o</a>' > "$m/sub/b.html"
check "check warns once of each link out of the folder" bash -c \
  "out=\$('$tool' check '$m' 2>&1); [ \"\$(grep -c 'outside the source folder' <<<\"\$out\")\" -eq 2 ] && grep -qxF 'index.html:1: warning: links to ../std/index.html#x, outside the source folder: the book has no such file (1 other page does too)' <<<\"\$out\""

# Javadoc: packages with their classes below them; a class's "uses" page
# below the class, an index every page links to at the top.
m=$work/javadoc; mkdir -p "$m/org/x/class-use"
printf 'org.x\n' > "$m/element-list"
jd() { printf '<title>%s (Lib 1.0 API)</title>%s' "$2" "$3" > "$m/$1"; }
jd index.html Overview '<a href="org/x/package-summary.html">x</a><a href="index-all.html">i</a>'
jd index-all.html Index '<a href="org/x/A.html">a</a>'
jd org/x/package-summary.html org.x '<a href="A.html">a</a><a href="../../index-all.html">i</a>'
jd org/x/A.html A '<a href="class-use/A.html">u</a><a href="../../index-all.html">i</a>'
jd org/x/class-use/A.html 'Uses of Class org.x.A' ''
check "contents nests Javadoc by its packages" diff <("$tool" contents "$m" --stdout) - <<'OUTLINE'
Overview	INDEX.HTML
org.x	ORG/X/PACKAGE-SUMMARY.HTML
  A	ORG/X/A.HTML
    Uses of Class org.x.A	ORG/X/CLASS-USE/A.HTML
Index	INDEX-ALL.HTML
OUTLINE
