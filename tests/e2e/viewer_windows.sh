#!/usr/bin/env bash
# Books for Windows packed on Linux open under 32-bit Wine: `pack --for`
# picks each system's viewer; each book's window shows its title, the
# toolbar buttons its settings ask for and its contents; a query typed in
# the search field fills the result list; Exit or the window's close ends
# the program with status 0; the bookmark of the page the pane reported is
# in the registry, and a page folder is gone afterwards. Wine shows no pages
# (its HTML engine needs an add-on that is not installed), so nothing here
# looks at a page; the X server sees only top-level windows, so
# window_probe.exe lists what is inside one.
set -uo pipefail
tool=${EBOOK_TOOL:?the Linux ebook-tool}; viewer=${EBOOK_VIEWER_EXE:?ebook-viewer.exe}
probe_exe=${EBOOK_WINDOW_PROBE:?window_probe.exe}
src=${EBOOK_SOURCE_DIR:?}
: "${WINEPREFIX:?run it with a private WINEPREFIX}"
: "${DISPLAY:?run it under scripts/with-display.sh}"
export WINEDEBUG=-all
# No prompts to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/common.sh"
# A first window under Wine may take a while on a loaded machine.
wait_seconds=60

sample_title="A Small Guide to Lighthouses"

# Both systems in one call: OUT for Linux, OUT.exe for Windows, each on its
# own viewer (the Windows one given, as a build folder may lie elsewhere).
check "pack --for windows" "$tool" pack "$src/examples/sample-book" "$work/Lighthouses.exe" \
  --for windows --viewer "$viewer"
check "the Windows book begins with the Windows viewer" \
  cmp -s -n "$(stat -c %s "$viewer")" "$viewer" "$work/Lighthouses.exe"
check "an unknown system is refused" code_is 64 "$tool" pack "$src/examples/sample-book" \
  "$work/x" --for macos
check "one viewer for two systems is refused" code_is 64 "$tool" pack \
  "$src/examples/sample-book" "$work/x" --for linux,windows --viewer "$viewer"
if [ -x "$(dirname "$tool")/ebook-viewer" ]; then
  check "pack --for linux,windows writes OUT and OUT.exe" bash -c \
    "'$tool' pack '$src/examples/sample-book' '$work/both' --for linux,windows 2>/dev/null &&
     [ -f '$work/both' ] && [ -f '$work/both.exe' ] && ! cmp -s -n 64 '$work/both' '$work/both.exe'"
fi
# Without --viewer, the Windows build's viewer beside the tool's build folder.
if [ "$(dirname "$tool")/../build-win32/ebook-viewer.exe" -ef "$viewer" ]; then
  check "pack --for windows finds the Windows build's viewer" bash -c \
    "'$tool' pack '$src/examples/sample-book' '$work/found.exe' --for windows > /dev/null 2>&1 &&
     cmp -s -n $(stat -c %s "$viewer") '$viewer' '$work/found.exe'"
fi

# A book of chosen buttons with captions of its own (one outside ASCII, in
# the windows-1252 a Windows author writes), its pages in a folder under
# %TEMP% while it is open, and a bookmark.
chosen=$work/chosen
mkdir -p "$chosen/_book"
for page in ONE TWO THREE; do
  printf '<html><head><title>%s</title></head><body>page %s of the harbour</body></html>' \
    "$page" "$page" > "$chosen/$page.HTM"
done
printf 'One\tONE.HTM\nTwo\tTWO.HTM\nThree\tTHREE.HTM\n' > "$chosen/_book/contents.txt"
# Back, Home, Search, Exit and Contents; the page folder (17); the history (19 = 0).
printf '[cSettings]\r\nDATA=1001010011000000010000000000201110\r\nhome=ONE.HTM\r\n[cEve]\r\nbookmark=1\r\nwidth=800\r\nheight=600\r\n[cInfo]\r\ntitle=Harbour Notes\r\nenumber=7\r\n[cTool]\r\nBL1=Pr\xe9c\xe9dent\r\nBL4=Start\r\nBL6=Look up\r\nBL9=Leave\r\nBL10=Index\r\n[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n' \
  > "$chosen/_book/settings.ini"

# A plain folder of HTML pages: pack drafts the settings and the contents.
plain=$work/plain
mkdir -p "$plain/sub"
printf '<html><head><title>Plain Start</title></head><body><p>A lighthouse</p><a href="two.html">two</a></body></html>' \
  > "$plain/index.html"
printf '<html><head><title>Second page</title></head><body>two</body></html>' > "$plain/two.html"
printf '<html><head><title>Deep</title></head><body>deep lighthouse</body></html>' \
  > "$plain/sub/deep.html"

# One row a book, fields separated by "|":
#   NAME     the book's file name (NAME.exe)
#   SOURCE   the folder packed
#   TITLE    the window's title
#   BUTTONS  the captions of the toolbar's buttons shown, in their places
#   ITEMS    the contents tree's items
#   SEARCH   "BUTTON:QUERY=PAGES": the search panel's button, a query typed
#            into its field and the pages it finds
#   CLOSE    how the window is closed: a button's caption, "close" (the
#            system's close message to the program's windows) or "Alt+F4"
#   BOOKMARK the saved address as a pattern after the contents' second entry
#            was chosen; "" when the book keeps none
#   FOLDER   1 when the pages are in a page folder under %TEMP%
books=(
  "Lighthouses|$src/examples/sample-book|$sample_title|Back,Next,Stop,Reload,Home,Contents,Search,Print,About,Exit|12|Search:keeper=6|Exit||0"
  "Harbour|$chosen|Harbour Notes|Précédent,Start,Index,Look up,Leave|3|Look up:harbour=3|close|^file://.*TMP[0-9]*-[0-9]*[/\\\\]TWO\.HTM\$|1"
  "Plain|$plain|Plain Start|Back,Next,Stop,Reload,Home,Contents,Search,Print,About,Exit|5|Search:lighthouse=2|Alt+F4|^http://pages/TWO\.HTML\$|0"
)

# The lines window_probe prints for the window titled TITLE.
shows() { wine "$probe_exe" "$1" < /dev/null 2> /dev/null | tr -d '\r'; }
# The captions of the toolbar's visible buttons, comma-separated in their places.
buttons_shown() {
  shows "$1" | awk '$1 == 1 { strip = ($10 == "toolbar") }
    strip && $1 == 2 && $7 == 1 && NF > 9 && $10 != "logo" {
      text = $10; for (i = 11; i <= NF; i++) text = text " " $i
      printf "%s%s", sep, text; sep = "," }'
}
buttons_are() { [ "$(buttons_shown "$1")" = "$2" ]; }  # buttons_are TITLE CAPTIONS
# The names a screen reader reads of the toolbar's visible push buttons.
accessible_buttons() {
  wine "$probe_exe" --accessible "$1" < /dev/null 2> /dev/null | tr -d '\r' |
    awk '$1 == 2 && $2 == 43 && $3 == 1 {
      name = $5; for (i = 6; i <= NF; i++) name = name " " $i
      printf "%s%s", sep, name; sep = "," }'
}
# The visible window of CLASS (with the text TEXT, when given) as "X Y WIDTH HEIGHT".
place_of() {  # place_of TITLE CLASS [TEXT]
  shows "$1" | awk -v kind="$2" -v text="${3-}" '$2 == kind && $7 == 1 {
    t = $10; for (i = 11; i <= NF; i++) t = t " " $i
    if (text == "" || t == text) { print $3, $4, $5, $6; exit } }'
}
# The item count of the visible tree (one side panel shows at a time).
tree_items() { shows "$1" | awk '$2 == "SysTreeView32" && $7 == 1 { print $9; exit }'; }
tree_has() { [ "$(tree_items "$1")" = "$2" ]; }  # tree_has TITLE ITEMS
shows_a() { [ -n "$(place_of "$@")" ]; }         # shows_a TITLE CLASS [TEXT]
# place_of once two reads a moment apart agree: a panel made on first use
# may still be laid out when its controls first show.
settled_place_of() {  # settled_place_of TITLE CLASS
  local before now=$(place_of "$@")
  for _ in $(seq 20); do
    before=$now; sleep 0.3; now=$(place_of "$@")
    [ -n "$now" ] && [ "$now" = "$before" ] && break
  done
  echo "$now"
}
click_centre() {  # click_centre X Y WIDTH HEIGHT
  [ -n "${1-}" ] && xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1
}
click_caption() {  # click_caption TITLE CAPTION: a toolbar button
  # shellcheck disable=SC2046
  click_centre $(place_of "$1" wxWindow "$2")
}
# The registry's bookmark of the book KEY ("<title><number>"), "" if none.
bookmark_of() {
  wine reg query "HKCU\\Software\\ORVELA eBook\\$1" /v bookmark < /dev/null 2> /dev/null |
    tr -d '\r' | sed -n 's/^ *bookmark  *REG_SZ  *//p'
}
wine_temp=$(winepath -u "$(wine cmd /c echo %TEMP% < /dev/null 2> /dev/null | tr -d '\r')" 2> /dev/null)
page_folders() { ls -d "$wine_temp"/TMP* 2> /dev/null; }
check "the temporary folder is known" test -d "$wine_temp"

for row in "${books[@]}"; do
  IFS='|' read -r name source title buttons items search close bookmark folder <<< "$row"
  book=$work/$name.exe
  check "$name: pack --for windows" "$tool" pack "$source" "$book" --for windows --viewer "$viewer"
  key="$title$("$tool" settings "$book" 2> /dev/null | sed -n 's/^cInfo\.enumber=//p')"
  wine reg delete "HKCU\\Software\\ORVELA eBook\\$key" /f < /dev/null > /dev/null 2>&1
  wine "$book" < /dev/null > "$work/$name.log" 2>&1 &
  pid=$!
  check "$name: the window shows with the book's title" wait_for count_windows "$title" 1
  check "$name: the toolbar shows the buttons the settings ask for" \
    wait_for buttons_are "$title" "$buttons"
  check "$name: the contents tree is filled" wait_for tree_has "$title" "$items"
  check "$name: a screen reader reads the buttons by their captions" \
    test "$(accessible_buttons "$title")" = "$buttons"
  if [ "$folder" = 1 ]; then
    check "$name: the pages are in a folder under %TEMP%" test -n "$(page_folders)"
  fi
  # The contents' second entry: its first entry clicked, then one down.
  read -r x y _ <<< "$(place_of "$title" SysTreeView32)"
  if [ -n "$x" ]; then
    xdotool mousemove "$((x + 40))" "$((y + 8))" click 1 sleep 0.3 key Down
  fi
  # The search panel from its toolbar button; a query typed into its field.
  search_button=${search%%:*}; query=${search#*:}; query=${query%=*}; found=${search##*=}
  click_caption "$title" "$search_button"
  check "$name: the search panel shows its field" wait_for shows_a "$title" Edit
  # shellcheck disable=SC2046
  click_centre $(settled_place_of "$title" Edit)
  xdotool sleep 0.3 type --delay 20 "$query"
  check "$name: the field holds the query typed" wait_for shows_a "$title" Edit "$query"
  xdotool key Return
  check "$name: the query fills the result list" wait_for tree_has "$title" "$found"
  case $close in
    close) wine taskkill /im "$name.exe" < /dev/null > /dev/null 2>&1 ;;
    Alt+F4) xdotool key alt+F4 ;;
    *) click_caption "$title" "$close" ;;
  esac
  check "$name: closing ($close) ends the program" wait_for process_ended
  status=124
  process_ended && { wait "$pid"; status=$?; }
  kill "$pid" 2> /dev/null; pid=
  check "$name: the program ends with status 0" test "$status" -eq 0
  check "$name: the window is gone" test -z "$(windows_named "$title")"
  saved=$(bookmark_of "$key")
  if [ -n "$bookmark" ]; then
    check "$name: the bookmark is the page the pane showed last ($saved)" \
      bash -c '[[ $1 =~ $2 ]]' _ "$saved" "$bookmark"
  else
    check "$name: no bookmark is kept ($saved)" test -z "$saved"
  fi
  check "$name: no page folder is left" test -z "$(page_folders)"
  [ -n "$bookmark" ] || continue
  # Opened again, the book starts at its bookmark (in this run's page folder).
  wine "$book" < /dev/null >> "$work/$name.log" 2>&1 &
  pid=$!
  check "$name: the book opens again" wait_for count_windows "$title" 1
  this_folder=$(basename "$(page_folders)")
  wine taskkill /im "$name.exe" < /dev/null > /dev/null 2>&1
  check "$name: and closes again" wait_for process_ended
  kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null; pid=
  saved=$(bookmark_of "$key")
  check "$name: it started at the bookmark ($saved)" bash -c '[[ $1 =~ $2 ]]' _ "$saved" "$bookmark"
  if [ "$folder" = 1 ]; then
    check "$name: the bookmark moved to this run's page folder" \
      bash -c '[[ -n $2 && $1 == *"$2"* ]]' _ "$saved" "$this_folder"
  fi
done

# A book with a splash, start and close messages, the About box and the
# search. The splash is in front of everything while it shows; the About
# box opened under it belongs to the book's window and outlives it; one
# click on a result opens its page; the close message is where the start
# message was.
splashed=$work/splashed
mkdir -p "$splashed/_book"
printf '<html><head><title>One</title></head><body>the first page</body></html>' \
  > "$splashed/ONE.HTM"
printf '<html><head><title>Two</title></head><body>the beacon page</body></html>' \
  > "$splashed/TWO.HTM"
printf 'One\tONE.HTM\nTwo\tTWO.HTM\n' > "$splashed/_book/contents.txt"
convert -size 240x120 xc:navy "BMP3:$splashed/_book/splash.bmp"
printf 8 > "$splashed/_book/splash.txt"
# Search, About and Exit; protocol mode; the history (19 = 0).
printf '[cSettings]\r\nDATA=0000010110000000000000000000201110\r\nhome=ONE.HTM\r\n[cEve]\r\nbookmark=1\r\nstart=Welcome aboard\r\nclose=Fair winds\r\nwidth=800\r\nheight=600\r\n[cInfo]\r\ntitle=Beacon Notes\r\nenumber=3\r\nabout=All about beacons\r\n[cTool]\r\nBL6=Find\r\nBL8=About\r\nBL9=Leave\r\n' \
  > "$splashed/_book/settings.ini"
title="Beacon Notes"; key="${title}3"; book=$work/Beacon.exe
# The visible top-level windows, front first (window_probe --top).
top_windows() { wine "$probe_exe" --top < /dev/null 2> /dev/null | tr -d '\r'; }
# The first visible top-level window of CLASS with TEXT ("" for any): its line.
top_window() {  # top_window CLASS TEXT
  top_windows | awk -v kind="$1" -v text="$2" '$3 == kind || kind == "" {
    t = $10; for (i = 11; i <= NF; i++) t = t " " $i
    if (text == "" || t == text) { print; exit } }'
}
splash_shows() { [ -n "$(top_window "" SplashScreen)" ]; }
splash_gone() { ! splash_shows; }
box_shows() { [ -n "$(top_window '#32770' "")" ]; }  # a message box or dialog
about_shows() { [ -n "$(top_window '#32770' About)" ]; }
about_gone() { ! about_shows; }
splash_in_front() {  # topmost, and above the box
  top_windows | awk '$10 == "SplashScreen" && !s { s = NR; top = $9 }
    $3 == "#32770" && !b { b = NR } END { exit !(s && b && s < b && top == 1) }'
}
# Answers the message box in front with Return, the pointer on its left
# edge (the splash may cover its middle; the keys go where the pointer is).
answer_box() {
  local x y h
  read -r x y _ h <<< "$(place_of_box)"
  [ -n "$x" ] && xdotool mousemove "$((x + 6))" "$((y + h / 2))" click 1 sleep 0.3 key Return
}
place_of_box() { top_window '#32770' "" | awk '{ print $4, $5, $6, $7 }'; }
main_handle() { top_window wxWindowNR "$title" | awk '{ print $1 }'; }
main_shows() { [ -n "$(main_handle)" ] && ! box_shows; }
about_owned_by_main() { [ "$(top_window '#32770' About | awk '{ print $2 }')" = "$(main_handle)" ]; }
main_enabled() { [ "$(shows "$title" | awk 'NR == 1 { print $8 }')" = 1 ]; }
check "Beacon: pack --for windows" "$tool" pack "$splashed" "$book" --for windows --viewer "$viewer"
wine reg delete "HKCU\\Software\\ORVELA eBook\\$key" /f < /dev/null > /dev/null 2>&1
wine "$book" < /dev/null > "$work/Beacon.log" 2>&1 &
pid=$!
check "Beacon: the splash shows" wait_for splash_shows
check "Beacon: the start message shows" wait_for box_shows
start_place=$(place_of_box)
check "Beacon: the splash is in front of the start message" splash_in_front
answer_box
check "Beacon: the window shows" wait_for main_shows
click_caption "$title" About
check "Beacon: the About box opens" wait_for about_shows
check "Beacon: the splash still shows, in front of it" splash_in_front
check "Beacon: the About box belongs to the book's window" about_owned_by_main
check "Beacon: the splash closes" wait_for splash_gone
check "Beacon: the About box outlives the splash" about_shows
xdotool key Escape
check "Beacon: the About box closes" wait_for about_gone
check "Beacon: the window is usable again" wait_for main_enabled
# Again, now that the splash has gone (the box made at the start went with
# it when the splash owned it).
click_caption "$title" About
check "Beacon: the About box opens after the splash" wait_for about_shows
xdotool key Escape
check "Beacon: and closes" wait_for about_gone
check "Beacon: the window is usable after it" wait_for main_enabled
click_caption "$title" Find
check "Beacon: the search panel shows its field" wait_for shows_a "$title" Edit
# shellcheck disable=SC2046
click_centre $(settled_place_of "$title" Edit)
xdotool sleep 0.3 type --delay 20 beacon
check "Beacon: the field holds the query typed" wait_for shows_a "$title" Edit beacon
xdotool key Return
check "Beacon: the query fills the result list" wait_for tree_has "$title" 1
read -r x y _ <<< "$(place_of "$title" SysTreeView32)"
[ -n "$x" ] && xdotool mousemove "$((x + 30))" "$((y + 8))" click 1 sleep 1
click_caption "$title" Leave
check "Beacon: the close message shows" wait_for box_shows
close_place=$(place_of_box)
check "Beacon: the close message is where the start message was ($start_place, $close_place)" \
  test -n "$start_place" -a "$start_place" = "$close_place"
answer_box
check "Beacon: closing ends the program" wait_for process_ended
kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null; pid=
saved=$(bookmark_of "$key")
check "Beacon: one click on the result opened its page ($saved)" \
  bash -c '[[ $1 =~ ^http://pages/TWO\.HTM$ ]]' _ "$saved"

echo "viewer_windows: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
