# check names the fix: colour texts, keys and sections, switches by name,
# pages, anchors and commands (sourced by tool_test.sh after tool_authoring.sh,
# which provides good_book and check_cases).

# Each case: a change to the faultless book, the exit code of check, and a
# line check must print.
add_settings() { printf "$1" >> "$b/_book/settings.ini"; }
tool_line() { sed -i "s/^BL1=Back\r\$/&\n$1\r/" "$b/_book/settings.ini"; }  # into [cTool], line 9
check_cases "$work/fix" <<'CASES'
a misspelt colour name|tool_line 'txColor=clMarron'|1|_book/settings.ini:9: error: txColor=clMarron is neither a colour name nor a number: the viewer stops setting up the window ("'clMarron' is not a valid integer value"), with no buttons and no page; did you mean clMaroon?
a colour name without cl|tool_line 'bgColor=maroon'|1|did you mean clMaroon?
a web colour|tool_line 'bgColor=#A0C080'|1|write the same colour as $0080C0A0 (blue, green, red), or the nearest colour name, clMedGray
a colour nothing is near|tool_line 'bgColor=pinkish-grey'|1|write a colour name such as clBtnFace
a misspelt key|sed -i 's/^height=/hieght=/' "$b/_book/settings.ini"|0|_book/settings.ini:6: warning: the viewer reads no key 'hieght' in [cEve]; did you mean 'height'?
a key in the wrong section|sed -i 's/^height=/buttonwidth=/' "$b/_book/settings.ini"|0|the viewer reads no key 'buttonwidth' in [cEve]; it reads buttonwidth in [cTool]
a key nothing is near|sed -i 's/^height=/colour=/' "$b/_book/settings.ini"|0|no key 'colour' in [cEve]; the keys of [cEve] are: start close width height bookmark keepwindow
a misspelt section|sed -i 's/^\[cTool\]/[cTol]/' "$b/_book/settings.ini"|0|_book/settings.ini:7: warning: the viewer reads no section [cTol]; did you mean [cTool]?
a misspelt text key|add_settings '[cText]\r\nfuond=%%d pages\r\n'|0|the viewer reads no key 'fuond' in [cText]; did you mean 'found'?
a misspelt text section|add_settings '[cTxet]\r\nfound=%%d pages\r\n'|0|the viewer reads no section [cTxet]; did you mean [cText]?
a NUL byte in the settings|add_settings '[cInfo]\r\nauthor=A\0B\r\n'|0|_book/settings.ini:12: warning: holds a NUL byte, and the viewer reads nothing from it on
a window kept without the bookmark|add_settings '[cEve]\r\nkeepwindow=1\r\n'|0|keepwindow=1, but bookmark is not 1, and without it nothing of the reader's view is kept
a boolean word|add_settings '[cEve]\r\nbookmark=yes\r\n'|0|bookmark=yes should be 0 or 1; the viewer uses the default 0: no page is remembered
an interval that is no number|sed -i 's/^DATA=.*\r$/DATA=1111111111000000000100000010201110\r/' "$b/_book/settings.ini"; add_settings '[cNav]\r\ninterval=5s\r\n'|0|interval=5s is not a whole number of seconds; the viewer uses the default 0: pages never turn by themselves
home near a page|settings_line home INDX.HTM|1|home=INDX.HTM names no page of the book: it opens on a blank page; did you mean 'INDEX.HTM'?
contents near a page|sed -i 's/SUB\/PAGE.HTM/SUB\/PAEG.HTM/' "$b/_book/contents.txt"|1|_book/contents.txt:3: error: names the page SUB/PAEG.HTM, which is not in the book; did you mean SUB/PAGE.HTM?
contents at a missing anchor|sed -i 's/^Home\tINDEX.HTM/Home\tINDEX.HTM#gutte/' "$b/_book/contents.txt"; printf '<h2 id="gutter">x</h2>' >> "$b/INDEX.HTM"|0|_book/contents.txt:1: warning: INDEX.HTM#gutte: INDEX.HTM has no anchor 'gutte', so the page opens at its top; did you mean 'gutter'?
contents with an unknown command|printf 'Find\t#DO#FIMD#\n' >> "$b/_book/contents.txt"|0|_book/contents.txt:4: warning: #DO#FIMD#: the viewer knows no command #DO#FIMD#, so the link does nothing; the commands are SHOW# OPEN# EXIT# QUIT# FIND# TOC1# PRIN#
the page after a leading TAB|printf '\tLost\tNONE.HTM\n' >> "$b/_book/contents.txt"|1|_book/contents.txt:4: error: names the page NONE.HTM, which is not in the book
a second TAB|printf 'Two\tINDEX.HTM\tmore\n' >> "$b/_book/contents.txt"|1|_book/contents.txt:4: error: holds a second TAB
a link near a page|printf '<a href="SUB/PAEG.HTM">x</a>\n' >> "$b/INDEX.HTM"|0|INDEX.HTM:3: warning: links to SUB/PAEG.HTM, which is not in the book; did you mean SUB/PAGE.HTM?
a link to a missing anchor|printf '<a name="gutter"></a><a href="#gutte">x</a>\n' >> "$b/INDEX.HTM"|0|INDEX.HTM:3: warning: links to #gutte, but INDEX.HTM has no anchor 'gutte', so the page opens at its top; did you mean 'gutter'?
a link to a missing anchor elsewhere|printf '<a href="SUB/PAGE.HTM#nowhere">x</a>\n' >> "$b/INDEX.HTM"|0|INDEX.HTM:3: warning: links to SUB/PAGE.HTM#nowhere, but SUB/PAGE.HTM has no anchor 'nowhere'
a link with an unknown command|printf '<a href="#DO#FIMD#">x</a>\n' >> "$b/INDEX.HTM"|0|INDEX.HTM:3: warning: links to #DO#FIMD#: the viewer knows no command #DO#FIMD#
a splash time that is no number|printf '2s\n' > "$b/_book/splash.txt"; printf 'BM' > "$b/_book/splash.bmp"|1|_book/splash.txt: error: holds '2s', not a whole number of seconds: the splash would stay over the book
a splash time without a picture|printf '2' > "$b/_book/splash.txt"|0|_book/splash.txt: warning: turns the splash on, but there is no splash.bmp
a splash picture without a time|printf 'BM' > "$b/_book/splash.bmp"|0|_book/splash.bmp: warning: is not shown without splash.txt
a picture that is no bitmap|printf 'PNG' > "$b/_book/logo.bmp"|0|_book/logo.bmp: warning: is not a Windows bitmap (BMP)
a misspelt switch|add_settings '[switches]\r\nbak=on\r\n'|1|_book/settings.ini:12: error: no switch is called 'bak'; did you mean 'back'?
a switch nothing is near|add_settings '[switches]\r\nsparkle=on\r\n'|1|no switch is called 'sparkle'; the switches are: back next reload home stop search print about exit contents input-filter logo logo-stretch delivery toolbar paging auto-advance frame window-start minimise-box maximise-box system-menu toolbar-at
a switch value misspelt|add_settings '[switches]\r\nframe=singel\r\n'|1|frame=singel is not a value of frame (the window's frame); did you mean 'single'?
a switch value nothing is near|add_settings '[switches]\r\ntoolbar-at=left\r\n'|1|toolbar-at=left is not a value of toolbar-at (where the toolbar stands); use one of: top, bottom
DATA and switches disagree|add_settings '[switches]\r\nframe=single\r\n'|1|_book/settings.ini:12: error: frame=single, but DATA's switch 28 makes it sizeable
CASES
b=$work/fix; good_book "$b"
printf 'Our site\t#DO#OPEN#https://example.org/\nSearch\t#do#find#\n  Page again\tSUB/PAGE.HTM#top\n' >> "$b/_book/contents.txt"
printf '<a name="Get%%28String%%29%%20Method"></a><a href="#Get%%28String%%29%%20Method">x</a>\n' >> "$b/INDEX.HTM"
printf '[switches]\r\nframe=sizeable\r\npaging=contents\r\n' >> "$b/_book/settings.ini"
check "check accepts command nodes, #top, an anchor named as its link writes it and switches that agree with DATA" \
  bash -c "[ -z \"\$('$tool' check '$b' 2>&1)\" ]"

# Switches by name make the DATA a hand-written line makes; the book holds
# only the DATA line, and unpack gives it back.
b=$work/named; rm -rf "$b"; cp -r "$src/examples/sample-book" "$b"
sed -i 's/^DATA=.*$/[switches]\nlogo=book\npaging=contents\n[cSettings]/' "$b/_book/settings.ini"
"$tool" pack "$b" "$work/named.book" --viewer "$carrier" 2>/dev/null
check "a book packed from [switches] has the hand-written DATA" diff \
  <("$tool" settings "$work/named.book" | grep '^cSettings.DATA=') \
  <(grep '^DATA=' "$src/examples/sample-book/_book/settings.ini" | tr -d '\r' | sed 's/^/cSettings./')
check "the book holds the DATA line, not [switches]; unpack gives it back" bash -c \
  "'$tool' unpack '$work/named.book' '$work/named.src' 2>/dev/null && grep -q '^DATA=1111111111000001000100000000201110' '$work/named.src/_book/settings.ini' && ! grep -qi '^\[switches\]' '$work/named.src/_book/settings.ini'"
check "settings prints every switch by name after the present lines" bash -c \
  "'$tool' settings '$work/named.book' | tail -n 23 | head -n 1 | grep -qx 'switches.back=on' && '$tool' settings '$work/named.book' | grep -qx 'switches.logo=book' && '$tool' settings '$work/named.book' | grep -qx 'switches.frame=sizeable'"
b=$work/drafted; rm -rf "$b"; mkdir -p "$b"; printf '<title>Drafted</title>' > "$b/index.html"
"$tool" init "$b" 2>/dev/null
"$tool" pack "$b" "$work/drafted.book" --viewer "$carrier" 2>/dev/null
check "init drafts every named switch, each under a comment, and keepwindow" bash -c \
  "for name in \$('$tool' settings '$work/drafted.book' | sed -n 's/^switches\.\([^=]*\)=.*/\1/p'); do grep -B1 \"^\$name=\" '$b/_book/settings.ini' | head -n 1 | grep -q '^; ' || exit 1; done; grep -q '^keepwindow=1' '$b/_book/settings.ini'"
check "init's switches make the DATA init drafted before" bash -c \
  "'$tool' settings '$work/drafted.book' | grep -qx 'cSettings.DATA=1111111111000000000000000000201110'"

# pack says what it makes: which viewer is missing and how to build it, a
# viewer of another system than --for names, and books that will not open
# everywhere.
box=$work/bare; rm -rf "$box"; mkdir -p "$box/bin"; cp "$tool" "$box/bin/ebook-tool"
printf 'MZ\x90\0windows program' > "$work/fake.exe"
{ head -c 1000 /bin/true; printf 'libwx_baseu-3.2.so.0\0'; tail -c +1001 /bin/true; } > "$work/needs-wx"
while IFS='|' read -r what args code line; do
  out=$(eval "\"$box/bin/ebook-tool\" pack \"$src/examples/sample-book\" $args" 2>&1); rc=$?
  check "pack: $what (exit $code)" test "$rc" -eq "$code"
  check "pack: $what (says '$line')" grep -qF -- "$line" <<<"$out"
done <<CASES
no viewer beside the tool|"$work/b1"|66|no viewer beside the tool ($box/bin/ebook-viewer); build the one books carry with 'make book-viewers'
no Windows viewer|"$work/b2.exe" --for windows|66|no Windows viewer at $box/build-win32/ebook-viewer.exe; build it with 'make windows'
a Linux viewer for Windows|"$work/b3.exe" --for windows --viewer /bin/true|66|/bin/true is not a Windows program
a Windows viewer for Linux|"$work/b4" --for linux --viewer "$work/fake.exe"|66|is not a Linux program
a Windows book without .exe|"$work/b5" --for windows --viewer "$work/fake.exe"|0|warning: $work/b5: a Windows book whose name does not end in .exe does not start from Explorer; name it b5.exe
a viewer needing wx|"$work/b6" --viewer "$work/needs-wx"|0|warning: $work/needs-wx needs the wxWidgets libraries (libwx_baseu-3.2.so.0) on the reader's machine, so the book opens only where they are installed; 'make book-viewers'
CASES
check "pack warns of no libraries a plain program needs" bash -c \
  "! '$tool' pack '$src/examples/sample-book' '$work/b7' --viewer /bin/true 2>&1 | grep -q 'wxWidgets'"
check "--help names --for" bash -c "'$tool' --help | grep -qF -- '--for linux|windows|linux,windows'"
