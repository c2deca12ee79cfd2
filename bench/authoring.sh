#!/usr/bin/env bash
# Time of check and pack for a generated 1,000-page, 70 MB manual and for any
# manual folders given, with the warnings check prints for each. Prints the
# seconds of each run and each time's ratio to the generated manual's check.
#
#   bench/authoring.sh [BUILD_DIR] [MANUAL_FOLDER...]    (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd); shift || true
tool=$build/ebook-tool
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# 1,000 pages of about 70 KB: prose, code samples, tables, links to the
# neighbours, a style sheet and pictures; a next-page chain from index.html.
python3 - "$work/manual" <<'PY'
import os, random, sys
root = sys.argv[1]; random.seed(7)
os.makedirs(root + "/img", exist_ok=True)
words = "the light house keeper tower lens lamp fog signal coast night beam ship".split()
open(root + "/style.css", "w").write("body{background:url(img/back.png)}\n")
open(root + "/img/back.png", "wb").write(os.urandom(2000))
for i in range(1000):
    name = "index.html" if i == 0 else f"page{i:04}.html"
    nxt = f"page{i + 1:04}.html" if i < 999 else None
    parts = [f"<!DOCTYPE html><html><head><title>Page {i} &#8212; Generated Manual</title>",
             '<link rel="stylesheet" href="style.css">']
    if nxt: parts.append(f'<link rel="next" href="{nxt}">')
    parts.append("</head><body>")
    while sum(map(len, parts)) < 70000:
        text = " ".join(random.choice(words) for _ in range(60))
        parts.append(f"<p>{text} <a href=\"page{random.randrange(1, 1000):04}.html#s\">see</a></p>\n")
        parts.append(f"<pre>if (a &lt; b) src = dst; /* {text[:40]} */</pre>\n")
        parts.append('<img src="img/back.png" alt="">\n')
    parts.append("</body></html>")
    open(f"{root}/{name}", "w").write("".join(parts))
PY

run() {  # label, command...: prints seconds
  local start end
  start=$(date +%s.%N); "${@:2}" >/dev/null 2>"$work/err" || true; end=$(date +%s.%N)
  echo "$end - $start" | bc
}
base=
report() {  # label folder
  local check pack warnings
  check=$(run check "$tool" check "$2")
  warnings=$(grep -c ': warning: ' "$work/err" || true)
  pack=$(run pack "$tool" pack "$2" "$work/book" --viewer "$tool")
  base=${base:-$check}
  printf '%-40s %6d MB  check %6.2f s (%5.2fx)  pack %6.2f s (%5.2fx)  %d warnings\n' "$1" \
    "$(du -smL "$2" | cut -f1)" "$check" "$(echo "$check / $base" | bc -l)" "$pack" \
    "$(echo "$pack / $base" | bc -l)" "$warnings"
}
report "generated 1,000-page manual" "$work/manual"
for folder in "$@"; do report "$folder" "$folder"; done
