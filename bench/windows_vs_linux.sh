#!/usr/bin/env bash
# The all-pages search and the extraction of every page by ebook-tool, the
# Linux build against the 32-bit Windows build under Wine, side by side on one
# generated book: windows_vs_linux.sh LINUX_TOOL WINDOWS_TOOL_EXE [PAGES]
# Prints the median of five runs of each and their ratio. For information
# only: Wine is not the machine Windows readers have, and its start-up
# (about a second) is part of every Windows figure.
set -euo pipefail
linux=${1:?Linux ebook-tool}; windows=${2:?ebook-tool.exe}; pages=${3:-4000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Pages of about 24 KB of varied prose, one rare word on the last page.
python3 - "$work/src" "$pages" <<'PY'
import os, random, sys
root, pages = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(root, "_book"), exist_ok=True)
rng = random.Random(7)
words = [''.join(rng.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 9)))
         for _ in range(5000)]
for i in range(1, pages + 1):
    text = ' '.join(rng.choice(words) for _ in range(3600))
    if i == pages: text += ' zyzzogeton'
    with open(os.path.join(root, f"P{i:05d}.HTM"), "w") as f:
        f.write(f"<html><head><title>Chapter {i}</title></head><body><p>{text}</p></body></html>\n")
with open(os.path.join(root, "_book", "settings.ini"), "w") as f:
    f.write("[cSettings]\r\nhome=P00001.HTM\r\n")
PY
"$linux" pack "$work/src" "$work/book" --viewer /bin/true --force >/dev/null 2>&1
win() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
wine "$windows" --help >/dev/null 2>&1 || true  # the prefix, made once

median() {  # median of five runs of the command, in ms
  local times=()
  for _ in 1 2 3 4 5; do
    rm -rf "$work/out"
    local start end
    start=$(date +%s%N); "$@" >/dev/null 2>&1; end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "book: $pages pages, $(($(stat -c %s "$work/book") / 1000000)) MB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
ls_=$(median "$linux" search "$work/book" zyzzogeton)
ws=$(median wine "$windows" search "$(win "$work/book")" zyzzogeton)
le=$(median "$linux" extract "$work/book" "$work/out")
we=$(median wine "$windows" extract "$(win "$work/book")" "$(win "$work/out")")
wn=$(median wine "$windows" --help)
echo "search:  Linux $ls_ ms, Windows i686 under Wine $ws ms (x$(ratio "$ws" "$ls_"))"
echo "extract: Linux $le ms, Windows i686 under Wine $we ms (x$(ratio "$we" "$le"))"
echo "Wine start-up alone (ebook-tool.exe --help): $wn ms"
