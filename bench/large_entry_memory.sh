#!/usr/bin/env bash
# Peak memory for a book whose one page inflates to 900 MiB of zeros (stored
# as about 900 KB), against the same book with that page a few bytes long:
# `ebook-tool cat` of the page, `ebook-tool search` over the book, and the
# viewer showing the page in two frames of its home page. Prints each peak
# resident size and what the large page adds (goal: under 100 MB each).
#
#   bench/large_entry_memory.sh [BUILD_DIR]     (default: build)
# Runs under a private Xvfb when there is no display.
set -euo pipefail
. "$(dirname "$0")/bench-setup.sh"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
mib=${EBOOK_BENCH_ENTRY_MIB:-900}

# The two books differ only in BIG.HTM: packed small, then the large page's
# entry is added at the end of the container (entries are concatenated).
src=$work/src
mkdir -p "$src/_book"
printf '[cSettings]\r\nDATA=1111111111000000000000000000000000\r\nhome=INDEX.HTM\r\n' > "$src/_book/settings.ini"
printf '<html><frameset cols="50%%,50%%"><frame src="BIG.HTM"><frame src="BIG.HTM"></frameset></html>' > "$src/INDEX.HTM"
printf '<html><body>a small page</body></html>' > "$src/SMALL.HTM"
"$tool" pack "$src" "$work/empty" --viewer "$viewer" >/dev/null 2>&1
cp "$work/empty" "$work/large"
printf '<html><body>small</body></html>' > "$src/BIG.HTM"
"$tool" pack "$src" "$work/empty" --viewer "$viewer" --force >/dev/null 2>&1
python3 - "$work/large" "$mib" <<'PY'
import sys, zlib
path, mib = sys.argv[1], int(sys.argv[2])
z = zlib.compressobj(9)
zeros = bytes(1 << 20)
stored = b"".join(z.compress(zeros) for _ in range(mib)) + z.flush()
with open(path, "ab") as f:
    f.write(b"#1!#BIG.HTM\xb6" + stored + b"!2!#BIG.HTM")
PY
[ "$("$tool" cat "$work/large" BIG.HTM | wc -c)" -eq $((mib << 20)) ] || { echo "the large page is not $mib MiB"; exit 1; }

row() {  # row LABEL EMPTY_KIB LARGE_KIB
  printf '%-44s %6d MiB %6d MiB   %+5d MiB\n' "$1" $(($2 / 1024)) $(($3 / 1024)) $((($3 - $2) / 1024))
}
tool_peak() {  # tool_peak BOOK COMMAND ARGS...: the tool's peak resident size in KiB
  local book=$1 command=$2; shift 2
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$tool" "$command" "$book" "$@"
}

descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
last_viewer=0 last_engine=0
viewer_peak() {  # the viewer's and its WebKit processes' peaks once the frames have loaded
  local out=$work/out.txt pid p engine=0 v
  : > "$out"
  EBOOK_REPORT_FIRST_PAGE=1 "$1" > "$out" 2>/dev/null & pid=$!
  local deadline=$(($(date +%s) + ${EBOOK_BENCH_WAIT_SECONDS:-180}))
  while ! grep -q first-page-loaded "$out" && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.2; done
  grep -q first-page-loaded "$out" || echo "  (the page had not loaded after ${EBOOK_BENCH_WAIT_SECONDS:-180} s)"
  sleep 1
  last_viewer=$(hwm_kib "$pid")
  for p in $(descendants "$pid"); do v=$(hwm_kib "$p"); engine=$((engine + ${v:-0})); done
  last_engine=$engine
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
}

echo "peak resident size           empty book, with the $mib MiB page, difference"
row "ebook-tool cat BIG.HTM" "$(tool_peak "$work/empty" cat BIG.HTM)" "$(tool_peak "$work/large" cat BIG.HTM)"
row "ebook-tool search (no match)" "$(tool_peak "$work/empty" search lighthouse)" "$(tool_peak "$work/large" search lighthouse)"
viewer_peak "$work/empty"; ev=$last_viewer ee=$last_engine
viewer_peak "$work/large"
row "viewer, the page in two frames" "$ev" "$last_viewer"
row "  its WebKit processes (sum of peaks)" "$ee" "$last_engine"
