#!/usr/bin/env bash
# Start-up time and memory of the viewer: for the sample book and for a
# generated book of about 100 MB, the time from starting the book executable
# to its first page having loaded, and the proportional set size (PSS) of the
# viewer together with its WebKit processes once that page is shown; then a
# 2,475-page manual with mixed-case links in memory mode against folder mode;
# then a 100,000-page book whose contents list every page against a one-page
# book. Ratios against the first book of each pair are printed per round, the
# last pair's also as the median over the rounds.
#
#   [EBOOK_BENCH_ROUNDS=3] bench/startup_memory.sh [BUILD_DIR]     (default: build)
# Runs under a private Xvfb when there is no display.
set -euo pipefail
. "$(dirname "$0")/bench-setup.sh"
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
  last_ms=$((loaded - start)); last_pss=$(( $(pss_kib "$pid") / 1024 ))
  printf '%-34s first page after %5d ms   PSS %4d MiB (viewer + WebKit processes)\n' \
    "$1 ($(( $(stat -c %s "$2") / 1048576 )) MiB)" "$last_ms" "$last_pss"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
}

# The sample book.
"$tool" pack "$here/examples/sample-book" "$work/sample" --viewer "$viewer" >/dev/null

# About 100 MB: a few pages and 100 pictures of 1 MiB that do not compress.
big=$work/big-src
mkdir -p "$big/_book" "$big/DATA"
printf '[cSettings]\r\nDATA=1111111111000000000000000000000000\r\nhome=INDEX.HTM\r\n' > "$big/_book/settings.ini"
printf '<html><head><title>Big</title></head><body><h1>A big book</h1></body></html>' > "$big/INDEX.HTM"
for i in $(seq -w 1 100); do
  head -c 1048576 /dev/urandom > "$big/DATA/BLOB$i.BIN"
  printf '<html><body>page %s</body></html>' "$i" > "$big/PAGE$i.HTM"
done
"$tool" pack "$big" "$work/big" --viewer "$viewer" >/dev/null
# The same book in folder mode, which extracts every entry at start.
sed -i 's/^DATA=.*/DATA=1111111111000000010000000000000000\r/' "$big/_book/settings.ini"
"$tool" pack "$big" "$work/big-folder" --viewer "$viewer" >/dev/null

# A 2,475-page manual: pages link to each other and to pictures in mixed
# case, as books written on case-blind systems do.
manual=$work/manual-src
mkdir -p "$manual/_book" "$manual/IMAGES"
printf '[cSettings]\r\nDATA=1111111111000000000000000000000000\r\nhome=P0001.HTM\r\n' \
  > "$manual/_book/settings.ini"
for i in $(seq 1 40); do head -c 2000 /dev/urandom > "$manual/IMAGES/PIC$i.GIF"; done
for i in $(seq 1 2475); do
  n=$(printf '%04d' "$i"); next=$(printf '%04d' $((i % 2475 + 1)))
  {
    printf '<html><head><title>Section %s</title><link rel="stylesheet" href="Style.css"></head><body>\n' "$n"
    printf '<p><a href="p%s.htm">Next</a> <a href="P0001.htm#Top">Start</a> <img src="images/Pic%d.gif"></p>\n' \
      "$next" $((i % 40 + 1))
    for _ in 1 2 3 4 5 6; do printf '<p>Text of section %s that goes on for a while to make a page.</p>\n' "$n"; done
    printf '</body></html>\n'
  } > "$manual/P$n.HTM"
done
printf 'body { background: url(Images/Pic1.gif) }\n' > "$manual/STYLE.CSS"
"$tool" pack "$manual" "$work/manual" --viewer "$viewer" >/dev/null
sed -i 's/^DATA=.*/DATA=1111111111000000010000000000000000\r/' "$manual/_book/settings.ini"
"$tool" pack "$manual" "$work/manual-folder" --viewer "$viewer" >/dev/null

# 100,000 pages with a contents that lists them all (1,000 chapters of 100
# sections), against the same viewer on a one-page book.
one=$work/one-src
mkdir -p "$one/_book"
printf '[cSettings]\r\nDATA=1111111111000000000000000000000000\r\nhome=P1.HTM\r\n[PFiles]\r\nUseTOC=1\r\n' \
  > "$one/_book/settings.ini"
printf '<html><head><title>One</title></head><body><p>Page 1.</p></body></html>\n' > "$one/P1.HTM"
printf 'Page one\tP1.HTM\n' > "$one/_book/contents.txt"
"$tool" pack "$one" "$work/one" --viewer "$viewer" >/dev/null
many=$work/many-src
mkdir -p "$many/_book"
cp "$one/_book/settings.ini" "$many/_book/"
(
  cd "$many"
  for c in $(seq 0 999); do
    printf 'Chapter %d\tP%d.HTM\n' "$c" $((c * 100 + 1)) >&3
    for s in $(seq $((c * 100 + 1)) $((c * 100 + 100))); do
      printf '<html><head><title>Section %d</title></head><body><p>Page %d.</p></body></html>\n' \
        "$s" "$s" > "P$s.HTM"
      printf '  Section %d\tP%d.HTM\n' "$s" "$s" >&3
    done
  done 3> _book/contents.txt
)
"$tool" pack "$many" "$work/many" --viewer "$viewer" >/dev/null

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
rounds=${EBOOK_BENCH_ROUNDS:-3}
many_x=(); many_pss=()
for round in $(seq 1 "$rounds"); do
  echo "round $round"
  measure "sample book" "$work/sample"; small_ms=$last_ms; small_pss=$last_pss
  measure "100 MB book, from memory" "$work/big"; big_ms=$last_ms; big_pss=$last_pss
  measure "100 MB book, page folder" "$work/big-folder"
  measure "2,475-page manual, memory mode" "$work/manual"; manual_ms=$last_ms
  measure "2,475-page manual, folder mode" "$work/manual-folder"; folder_ms=$last_ms
  echo "  100 MB against sample: first page x$(ratio "$big_ms" "$small_ms"), PSS $(printf %+d $((big_pss - small_pss))) MiB (goals: x1.05, +10 MiB)"
  echo "  manual, folder against memory mode: first page x$(ratio "$folder_ms" "$manual_ms") (goal: x1.3)"
  measure "one-page book" "$work/one"; one_ms=$last_ms; one_pss=$last_pss
  measure "100,000 pages, full contents" "$work/many"
  many_x+=("$(ratio "$last_ms" "$one_ms")"); many_pss+=($((last_pss - one_pss)))
  echo "  100,000 pages against one: first page x${many_x[-1]}, PSS $(printf %+d "${many_pss[-1]}") MiB"
done
echo "median of $rounds rounds: 100,000 pages with a full contents against one page:" \
  "first page x$(median "${many_x[@]}") (goal: x1.10), PSS $(printf %+d "$(median "${many_pss[@]}")") MiB (goal: +30 MiB)"
