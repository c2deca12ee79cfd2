#!/usr/bin/env bash
# Reading the sample book end to end: pack it, start it, switch the side panel
# with the toolbar, turn pages with Next, search for a word, open a result,
# and close it. Every state is photographed (into e2e-shots/ beside the
# viewer) and checked by what the viewer reports on standard output
# (EBOOK_REPORT_EVENTS) and by the part of the screen that must have changed.
set -uo pipefail
tool=${EBOOK_TOOL:?}; viewer=${EBOOK_VIEWER:?}; src=${EBOOK_SOURCE_DIR:?}

# Under a display of our own unless there is one already.
if [ -z "${EBOOK_E2E_DISPLAY:-}" ]; then
  EBOOK_E2E_DISPLAY=1 exec "$src/scripts/with-display.sh" bash "$0" "$@"
fi

. "$(dirname "$0")/common.sh"
shots=${EBOOK_SHOTS_DIR:-$(dirname "$viewer")/e2e-shots}
mkdir -p "$shots"
rm -f "$shots"/reading-*.png
reported() { grep -qxF "$1" "$work/events"; }
events_now() { wc -l < "$work/events"; }
# The events after line N.
reported_after() { tail -n +"$(($1 + 1))" "$work/events" | grep -qxF "$2"; }

title="A Small Guide to Lighthouses"
book=$work/book
check "pack the sample book" "$tool" pack "$src/examples/sample-book" "$book" --viewer "$viewer"
EBOOK_REPORT_EVENTS=1 "$book" > "$work/events" & pid=$!
check "window shows with the book's title" wait_for count_windows "$title" 1
win=$(windows_named "$title" | head -1)
[ -n "$win" ] || { echo "FAIL: no window"; exit 1; }
check "title" test "$(xdotool getwindowname "$win")" = "$title"
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the window on the screen

# The sample's toolbar: buttons 56 pixels wide, one apart, in a strip 51 high.
button_width=56
strip=51
click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

# Screen regions, relative to the window: the side panel and the page.
panel="230x560+0+$strip"
page="600x400+260+$((strip + 40))"
# shot NAME CHECK...: photographs the screen until CHECK holds on the photo
# (the window paints a little after it reports), up to 10 s.
shot() {
  local name=$1; shift
  for _ in $(seq 1 50); do
    import -window root "$shots/reading-$name.png"
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
crop() {  # crop NAME REGION OUT: REGION (WxH+x+y in the window) of a photo
  local size=${2%%+*} offset=+${2#*+} x y
  x=${offset#+}; x=${x%%+*}; y=${offset##*+}
  convert "$shots/reading-$1.png" -crop "${size}+$((X + x))+$((Y + y))" +repage "$3"
}
pixels_differing() {  # pixels_differing A B REGION
  crop "$1" "$3" "$work/a.png" && crop "$2" "$3" "$work/b.png" || { echo 0; return; }
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
differs() { [ "$(pixels_differing "$@")" -gt 200 ]; }
same() { [ "$(pixels_differing "$@")" -lt 50 ]; }
painted() {  # painted NAME REGION: more than a few colours there
  crop "$1" "$2" "$work/p.png" && [ "$(identify -format '%k' "$work/p.png")" -gt 20 ]
}

# 1. The cover page, with the contents beside it (the book opens the panel
# and, in contents order, its first node).
check "first page loaded" wait_for reported "page-loaded ebook://pages/INDEX.HTM"
check "cover page and contents painted" shot 1-cover eval 'painted 1-cover "$page" && painted 1-cover "$panel"'

# 2. Search, then Contents, from the toolbar: the side panel follows.
click_button "$win" 7
check "Search shows the search panel" shot 2-search-panel differs 1-cover 2-search-panel "$panel"
click_button "$win" 6
check "Contents shows the contents again" \
  shot 3-contents-panel same 1-cover 3-contents-panel "230x40+0+$strip"
check "and not the search panel" differs 2-search-panel 3-contents-panel "$panel"

# 3. Next, twice: the pages of the second and third contents nodes.
for step in "4-next:CHAPTER1/INTRO.HTM:3-contents-panel" "5-next:CHAPTER1/TOWER.HTM:4-next"; do
  IFS=: read -r name address before <<< "$step"
  seen=$(events_now)
  click_button "$win" 2
  check "Next opens $address" wait_for reported_after "$seen" "page-loaded ebook://pages/$address"
  check "the page changed for $address" \
    shot "$name" eval "differs $before $name \"\$page\" && differs $before $name \"\$panel\""
done

# 4. Search the whole book for a word typed in the search field.
expected=$("$tool" search "$book" lantern | tail -1)  # "N Pages found"
first=$("$tool" search "$book" lantern | head -1 | cut -f1)
click_button "$win" 7
check "search panel again" shot 6-search-empty differs 5-next 6-search-empty "$panel"
seen=$(events_now)
click_at 60 $((strip + 2 + 104 + 10))  # the search field
xdotool type --delay 20 lantern
xdotool key Return
check "search finished with the tool's count" \
  wait_for reported_after "$seen" "search-finished ${expected%% *}"
check "results listed" \
  shot 7-search-results differs 6-search-empty 7-search-results "230x200+0+$((strip + 2 + 185))"

# 5. A click on the first result opens its page. The list is where the
# panel's rows put it for this font: the longest run down the panel's
# column x=60 that is not the panel's own colour.
list_top() {  # list_top NAME: the list's top, in the window
  crop "$1" "1x560+60+$strip" "$work/column.png"
  convert "$work/column.png" -depth 8 txt:- | awk -v strip="$strip" -F'[ ,:]+' '
    NR == 1 { next }
    { y = $2; colour = $0; sub(/.*#/, "", colour); sub(/ .*/, "", colour) }
    NR == 3 { panel = colour }
    { if (colour != panel) { if (!run) start = y; run++ } else run = 0
      if (run > best) { best = run; top = start } }
    END { print strip + top }'
}
seen=$(events_now)
click_at 60 $(($(list_top 7-search-results) + 9))
check "first result $first opens" wait_for reported_after "$seen" "page-loaded ebook://pages/$first"
check "the result's page shows" shot 8-result differs 7-search-results 8-result "$page"

# 6. Exit ends the program.
click_button "$win" 10
check "Exit ends the program" wait_for process_ended
code=124
process_ended && { wait "$pid"; code=$?; }
pid=
check "exit code 0" test "$code" -eq 0

echo "screenshots in $shots"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
