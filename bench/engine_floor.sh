#!/usr/bin/env bash
# The viewer's first page against the engine's floor: the same pages shown by
# a bare WebKitGTK program (bench/bare_webkit_viewer.c: a window, a view and
# a custom scheme serving the book's extracted folder, nothing else). Both
# are timed alike, from the process start until a marker at the end of the
# home page is on the X screen (bench/screen_marker.c), in alternating runs;
# the medians and their ratio are printed against the goal. Books: the
# sample, and Python's manual twice over in one book (1,060 Sphinx pages,
# package python3.11-doc; skipped when missing). The viewer serves from
# memory (protocol mode), its usual delivery.
#
#   [RUNS=9] bench/engine_floor.sh [BUILD_DIR]     (default: build)
# Runs under a private Xvfb when there is no display.
set -euo pipefail
. "$(dirname "$0")/bench-setup.sh"
bare=$build/bench/bare_webkit_viewer; timer=$build/bench/screen_marker
for program in "$bare" "$timer"; do
  [ -x "$program" ] || { echo "engine_floor: no $program (a build with the benchmarks makes it)"; exit 1; }
done
runs=${RUNS:-9}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# A colour no page here uses, fixed to the view's corner, last in the page:
# it shows once the whole page has been read and laid out.
colour=01fe03
marker="<div style=\"position:fixed;right:0;bottom:0;width:32px;height:32px;background:#$colour\"></div>"

# prepare NAME SOURCE HOME: the book NAME packed from a copy of SOURCE with the
# marker at the end of HOME, and its pages extracted for the bare program.
prepare() {
  local name=$1 source=$2 home=$3
  printf '%s\n' "$marker" >> "$source/$home"
  "$tool" pack "$source" "$work/$name" --viewer "$viewer" >/dev/null 2>&1
  "$tool" extract "$work/$name" "$work/$name-pages" >/dev/null 2>&1
  local width height pages=$work/$name-pages
  # Entry names have no letter case: the home page as extract spelled it.
  home=$(cd "$pages" && find . -ipath "./$home" | head -n 1 | cut -c3-)
  width=$("$tool" settings "$work/$name" | awk -F= '$1 == "cEve.width" { print $2 }')
  height=$("$tool" settings "$work/$name" | awk -F= '$1 == "cEve.height" { print $2 }')
  printf '%s %s %sx%s\n' "$name" "$home" "${width:-717}" "${height:-468}" >> "$work/books"
}

cp -r "$here/examples/sample-book" "$work/sample-src"
prepare sample "$work/sample-src" INDEX.HTM
manual=/usr/share/doc/python3.11/html
if [ -d "$manual" ]; then
  mkdir -p "$work/manual-src"
  cp -rL "$manual" "$work/manual-src/a"; cp -rL "$manual" "$work/manual-src/b"
  "$tool" init "$work/manual-src" >/dev/null 2>&1
  # The manual's own front page, as a reader opens it.
  awk '/^\[/ { section = $0 } section ~ /^\[cSettings\]/ && /^home=/ { print "home=a/index.html\r"; next } { print }' \
    "$work/manual-src/_book/settings.ini" > "$work/settings.ini"
  mv "$work/settings.ini" "$work/manual-src/_book/settings.ini"
  prepare manual "$work/manual-src" a/index.html
else
  echo "engine_floor: no $manual (package python3.11-doc): the sample only"
fi

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores), $runs runs each, alternating"
while read -r name home size; do
  ours=(); floor=()
  for _ in $(seq 1 "$runs"); do
    ours+=("$("$timer" "$colour" "$work/$name")")
    floor+=("$("$timer" "$colour" "$bare" --size "$size" "$work/$name-pages" "$home")")
  done
  o=$(median "${ours[@]}"); f=$(median "${floor[@]}")
  printf '%-7s first page on screen: viewer (memory) %5d ms, bare WebKitGTK %5d ms: x%s (goal: x1.05)\n' \
    "$name" "$o" "$f" "$(awk -v a="$o" -v b="$f" 'BEGIN { printf "%.2f", a / b }')"
  echo "        viewer runs: ${ours[*]}; bare runs: ${floor[*]}"
done < "$work/books"
