#!/usr/bin/env bash
# ebook-tool against the programs that do the same work, each pair run in
# turn (A B A B ...) so that a busy machine slows both alike; prints the
# median of each command's wall time, the median of the pair ratios, the
# tool's peak resident size and the goal of each row:
#
#   verify of 1,000 pages, then a 20 MB picture       seconds, goal 0.2
#   pack of one 20 MB page    / gzip -6 of it         goal 3x, 100 MiB
#   pack of a Sphinx manual   / tar | pigz -6         goal 1.5x
#   search of the manual      / rg -il on its pages   goal 1.0x
#
# The manual is Python's (package python3.11-doc), twice over in one folder
# (1,060 pages); pigz and rg come from pigz and ripgrep (the group "peers" of
# scripts/install-deps.sh). verify's growth with the number of entries is in
# build/bench/bench_verify.
#
#   bench/tool_vs_peers.sh [BUILD_DIR]     (default: build; RUNS=5 pairs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
"$here/scripts/install-deps.sh" --check peers >&2 || exit 1
tool=$build/ebook-tool
manual=/usr/share/doc/python3.11/html
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

mkdir -p "$work/manual" "$work/big" "$work/verify"
cp -rL "$manual" "$work/manual/a"; cp -rL "$manual" "$work/manual/b"
# One page of 20 MB: the library pages of the manual one after the other.
python3 - "$manual/library" "$work/big/index.html" <<'PY'
import glob, sys
out, n = [], 0
while n < 20_000_000:
    for f in sorted(glob.glob(sys.argv[1] + "/*.html")):
        t = open(f, encoding="utf-8").read(); out.append(t); n += len(t)
        if n >= 20_000_000: break
open(sys.argv[2], "w", encoding="utf-8").write("".join(out))
PY
python3 - "$work/verify" <<'PY'
import os, sys
for i in range(1000):
    open(f"{sys.argv[1]}/p{i:04}.html", "w").write(f"<html><title>{i}</title><body>page {i}</body></html>")
open(sys.argv[1] + "/zz-big.png", "wb").write(os.urandom(20 << 20))  # sorts after the pages
PY
"$tool" pack "$work/verify" "$work/verify.book" >/dev/null 2>&1
"$tool" pack "$work/manual" "$work/manual.book" >/dev/null 2>&1
"$tool" extract "$work/manual.book" "$work/extracted" >/dev/null 2>&1

python3 - "${RUNS:-5}" "$tool" "$work" <<'PY'
import os, statistics, subprocess, sys, time
runs, tool, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def run(command):
    """Wall seconds and peak resident MiB of one run of a shell command."""
    start = time.monotonic()
    child = subprocess.Popen(["sh", "-c", command], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss / 1024

def row(label, a, b, goal):
    pairs = []
    for _ in range(runs):
        pairs.append((run(a), run(b) if b else None))
    wall_a = statistics.median(p[0][0] for p in pairs)
    peak = max(p[0][1] for p in pairs)
    if b:
        wall_b = statistics.median(p[1][0] for p in pairs)
        ratio = statistics.median(p[0][0] / p[1][0] for p in pairs)
        print(f"{label:<40} {wall_a:7.3f} s {wall_b:7.3f} s {ratio:6.2f}x {peak:7.1f} MiB   goal {goal}")
    else:
        print(f"{label:<40} {wall_a:7.3f} s {'':9} {'':7} {peak:7.1f} MiB   goal {goal}")

# The viewer the books carry counts in pack's time: the one for books when it
# is built (make book-viewers), else the development viewer, several times larger.
viewer = next((v for v in (os.path.dirname(tool) + "/ebook-viewer-book",
                           os.path.dirname(tool) + "/ebook-viewer") if os.path.exists(v)), tool)
print(f"{os.cpu_count()} cores; the books carry {os.path.basename(viewer)}, "
      f"{os.path.getsize(viewer) / 1e6:.1f} MB")
print(f"{'measure':<40} {'tool':>9} {'peer':>9} {'ratio':>7} {'peak':>11}")
row("verify, 1,000 pages, then a 20 MB picture", f"{tool} verify {work}/verify.book", None, "0.2 s")
row("pack one 20 MB page / gzip -6", f"{tool} pack {work}/big {work}/big.book",
    f"gzip -6 -c {work}/big/index.html > {work}/big.gz", "3x, 100 MiB")
row("pack the manual / tar | pigz -6", f"{tool} pack {work}/manual {work}/m.book",
    f"tar -C {work}/manual -cf - . | pigz -6 > {work}/m.tgz", "1.5x")
row("search 'socket' / rg -il", f"{tool} search {work}/manual.book socket",
    f"rg -il socket {work}/extracted", "1.0x")
PY
