#!/usr/bin/env bash
# Start-up time and memory of the viewer: for the sample book and for a
# generated book of about 100 MB, the time from starting the book executable
# to its first page having loaded, and the proportional set size (PSS) of the
# viewer together with its WebKit processes once that page is shown. When the
# viewer built for shipping (ebook-viewer-book) is beside the tool, each book
# is made with both viewers and measured side by side.
#
#   bench/startup_memory.sh [BUILD_DIR]     (default: build)
# Runs under a private Xvfb when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
if [ -z "${EBOOK_BENCH_DISPLAY:-}" ]; then
  EBOOK_BENCH_DISPLAY=1 exec "$here/scripts/with-display.sh" bash "$0" "$build"
fi
tool=$build/ebook-tool
viewers=(development)
[ -x "$build/ebook-viewer-book" ] && viewers+=(book-ready)
viewer_file() { [ "$1" = development ] && echo "$build/ebook-viewer" || echo "$build/ebook-viewer-book"; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
pss_kib() {  # the viewer and every process below it
  local total=0 p v
  for p in "$1" $(descendants "$1"); do
    v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${v:-0}))
  done
  echo "$total"
}

measure() {  # measure LABEL BOOK
  local out=$work/out.txt start loaded pid
  : > "$out"
  start=$(date +%s%3N)
  EBOOK_REPORT_FIRST_PAGE=1 "$2" > "$out" 2>/dev/null & pid=$!
  for _ in $(seq 1 600); do grep -q first-page-loaded "$out" && break; sleep 0.05; done
  loaded=$(awk '/first-page-loaded/ {print $2; exit}' "$out")
  if [ -z "$loaded" ]; then
    echo "$1: the first page did not load within 30 s"; kill -9 "$pid"; return 1
  fi
  sleep 1  # let the engine settle before reading memory
  printf '%-46s first page after %5d ms   PSS %4d MiB (viewer + WebKit processes)\n' \
    "$1 ($(( $(stat -c %s "$2") / 1048576 )) MiB)" "$((loaded - start))" "$(( $(pss_kib "$pid") / 1024 ))"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
}

pack_all() {  # pack_all SRC NAME: the book made with each viewer
  local v
  for v in "${viewers[@]}"; do "$tool" pack "$1" "$work/$2-$v" --viewer "$(viewer_file "$v")" >/dev/null; done
}

# The sample book.
pack_all "$here/examples/sample-book" sample

# About 100 MB: a few pages and 100 pictures of 1 MiB that do not compress.
big=$work/big-src
mkdir -p "$big/_book" "$big/DATA"
printf '[cSettings]\r\nDATA=1111111111000000000000000000000000\r\nhome=INDEX.HTM\r\n' > "$big/_book/settings.ini"
printf '<html><head><title>Big</title></head><body><h1>A big book</h1></body></html>' > "$big/INDEX.HTM"
for i in $(seq -w 1 100); do
  head -c 1048576 /dev/urandom > "$big/DATA/BLOB$i.BIN"
  printf '<html><body>page %s</body></html>' "$i" > "$big/PAGE$i.HTM"
done
pack_all "$big" big
# The same book in folder mode, which extracts every entry at start.
sed -i 's/^DATA=.*/DATA=1111111111000000010000000000000000\r/' "$big/_book/settings.ini"
pack_all "$big" big-folder

for v in "${viewers[@]}"; do
  printf '%s viewer: %d bytes of program in every book\n' "$v" "$(stat -c %s "$(viewer_file "$v")")"
done
for round in 1 2; do
  echo "round $round"
  for v in "${viewers[@]}"; do measure "sample book, $v viewer" "$work/sample-$v"; done
  for v in "${viewers[@]}"; do measure "100 MB book, from memory, $v viewer" "$work/big-$v"; done
  for v in "${viewers[@]}"; do measure "100 MB book, page folder, $v viewer" "$work/big-folder-$v"; done
done
