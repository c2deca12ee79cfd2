#!/usr/bin/env python3
"""Packs real manuals and measures what the drafted contents give: the share
of entries nested below another, consecutive entries in the manual's own
order (its Devhelp index, mdBook sidebar or next-page chain), real pages
(not redirects) reached, captions that still carry the manual's name, and
check's warnings. Usage: bench/manuals.py build/ebook-tool [NAME...] [-v]

The manuals are Debian's (apt-get install postgresql-doc-15 libgtk-4-doc
libffi-dev gettext-doc rust-doc python-xarray-doc libcommons-codec-java-doc);
those not installed are skipped."""
import os, re, subprocess, sys, time, html, glob

MANUALS = {  # name: (folder, the manual's name as its titles carry it)
    'postgresql': ('/usr/share/doc/postgresql-doc-15/html', 'PostgreSQL 15.20 Documentation'),
    'gtk4': ('/usr/share/doc/libgtk-4-doc/gtk4', 'Gtk – 4.0'),
    'libffi': ('/usr/share/doc/libffi8/html', 'libffi: the portable foreign function interface library'),
    'gettext': ('/usr/share/doc/gettext', 'GNU gettext utilities'),
    'nomicon': ('/usr/share/doc/rust-doc/html/nomicon', 'The Rustonomicon'),
    'edition': ('/usr/share/doc/rust-doc/html/edition-guide', 'The Rust Edition Guide'),
    'xarray': ('/usr/share/doc/python-xarray-doc/html', 'xarray 2022.12.0 documentation'),
    'codec': ('/usr/share/doc/libcommons-codec-java/api', 'Apache Commons Codec 1.15 API'),
}

def pages(folder):
    out = []
    for root, dirs, files in os.walk(folder, followlinks=False):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for f in files:
            if f.lower().endswith(('.html', '.htm')):
                out.append(os.path.relpath(os.path.join(root, f), folder))
    return out

def is_redirect(path):
    try: t = open(path, 'rb').read(4000).decode('latin-1')
    except OSError: return False
    return bool(re.search(r'http-equiv=["\']?refresh', t, re.I)) and len(re.sub(r'<[^>]*>|\s', '', t)) < 600

def next_order(folder, home):
    """The rel=next chain from home, as relative paths."""
    order, seen, cur = [], set(), home
    while cur and cur not in seen and os.path.isfile(os.path.join(folder, cur)):
        seen.add(cur); order.append(cur)
        t = open(os.path.join(folder, cur), 'rb').read().decode('utf-8', 'replace')
        m = re.search(r'<link[^>]*rel=["\']?next["\']?[^>]*>', t, re.I) or re.search(r'<a[^>]*rel=["\']?next["\']?[^>]*>', t, re.I)
        if not m: break
        h = re.search(r'href=["\']([^"\'#]*)', m.group(0))
        if not h or not h.group(1): break
        cur = os.path.normpath(os.path.join(os.path.dirname(cur), html.unescape(h.group(1))))
    return order

def devhelp_order(folder):
    for f in glob.glob(folder + '/*.devhelp2'):
        t = open(f).read()
        t = t[t.find('<chapters'):t.find('</chapters')]
        return [html.unescape(l).split('#')[0] for l in re.findall(r'<sub[^>]*link="([^"]*)"', t)]
    return []

def mdbook_order(folder):
    p = os.path.join(folder, 'index.html')
    if not os.path.isfile(p) or not os.path.isfile(os.path.join(folder, 'book.js')): return []
    t = open(p).read()
    t = t[t.find('class="chapter"'):]
    t = t[:t.find('</ol>\n') if '</nav>' not in t else t.find('</nav>')]
    return [html.unescape(h).split('#')[0] for h in re.findall(r'href="([^"]*)"', t)]

def measure(name, tool):
    folder, manual = MANUALS[name]
    if not os.path.isdir(folder):
        print(f'{name}: not installed ({folder})')
        return
    out = os.path.join(os.environ.get('TMPDIR', '/tmp'), f'manual-{name}.book')
    t0 = time.time()
    r = subprocess.run([tool, 'pack', folder, out], capture_output=True, text=True)
    took = time.time() - t0
    c = subprocess.run([tool, 'contents', folder, '--stdout'], capture_output=True, text=True)
    k = subprocess.run([tool, 'check', folder], capture_output=True, text=True)
    warnings = [l for l in k.stdout.splitlines() + k.stderr.splitlines() if ': warning:' in l]
    errors = [l for l in k.stdout.splitlines() + k.stderr.splitlines() if ': error:' in l]
    entries = []
    for line in c.stdout.splitlines():
        depth = (len(line) - len(line.lstrip(' '))) // 2
        cap, _, page = line.strip(' ').partition('\t')
        entries.append((depth, cap, page.split('#')[0]))
    nested = sum(1 for d, _, _ in entries if d > 0)
    all_pages = pages(folder)
    upper = {p.upper(): p for p in all_pages}
    real = [p for p in all_pages if not is_redirect(os.path.join(folder, p))]
    listed = {p for _, _, p in entries if p}
    # A letter-case twin is listed under its own name, "NAME-2.HTML".
    twin = lambda p: os.path.splitext(p.upper())[0] + '-2' + os.path.splitext(p.upper())[1]
    reached = sum(1 for p in real if p.upper() in listed or twin(p) in listed)
    ref = devhelp_order(folder) or mdbook_order(folder) or next_order(folder, 'index.html')
    where = {}
    for i, p in enumerate(ref): where.setdefault(p.upper(), i)
    seq = [where[p] for _, _, p in entries if p and p in where]
    seq = [s for i, s in enumerate(seq) if i == 0 or s != seq[i - 1]]
    agree = sum(1 for a, b in zip(seq, seq[1:]) if b > a)
    naming = sum(1 for _, cap, p in entries if cap.lower() != manual.lower() and manual.lower() in cap.lower())
    redirects_listed = sum(1 for _, _, p in entries if p and upper.get(p) and is_redirect(os.path.join(folder, upper[p])))
    title = re.search(r'title[^\n]*', r.stdout + r.stderr)
    print(f'{name}: pack rc={r.returncode} {took:.2f}s; entries {len(entries)}, nested {100*nested/max(1,len(entries)):.0f}%, '
          f'order {100*agree/max(1,len(seq)-1):.0f}% of {len(seq)} (ref {len(ref)}), reached {reached}/{len(real)} '
          f'({100*reached/max(1,len(real)):.0f}%), naming {naming}, redirects listed {redirects_listed}, '
          f'check {len(errors)} errors {len(warnings)} warnings')
    if '-v' in sys.argv:
        print('  pack:', (r.stdout + r.stderr).strip().replace('\n', '\n  pack: ')[:3000])
        print('  check:', '\n  check: '.join(sorted(set(re.sub(r'^[^:]*:\d*:? ?', '', w) for w in warnings + errors))[:25]))
        print('  contents head:', '\n  '.join(c.stdout.splitlines()[:25]))

tool = sys.argv[1]
for n in [a for a in sys.argv[2:] if a != '-v'] or MANUALS:
    measure(n, tool)
