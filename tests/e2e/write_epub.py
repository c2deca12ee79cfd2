#!/usr/bin/env python3
"""write_epub.py OUT [PACKAGE-NAME]: a small EPUB 3 for the end-to-end tests.

"Harbour Lights" by A. Keeper: a navigation document with a nested entry,
two XHTML pages and a style sheet; the package file stored as PACKAGE-NAME
(the container names OEBPS/content.opf, so another name breaks the book).
"""
import sys, zipfile
out = sys.argv[1]
opf = sys.argv[2] if len(sys.argv) > 2 else 'OEBPS/content.opf'
page = '<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>%s</title>' \
       '<link rel="stylesheet" href="book.css"/></head><body><p>%s</p></body></html>'
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')
    z.writestr('META-INF/container.xml', '<container xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
               '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
               '</rootfiles></container>')
    z.writestr(opf, '<package xmlns="http://www.idpf.org/2007/opf" unique-identifier="u"><metadata '
               'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="u">urn:isbn:1</dc:identifier>'
               '<dc:title>Harbour Lights</dc:title><dc:creator>A. Keeper</dc:creator></metadata><manifest>'
               '<item id="nav" href="nav.xhtml" properties="nav" media-type="application/xhtml+xml"/>'
               '<item id="a" href="text/a.xhtml" media-type="application/xhtml+xml"/>'
               '<item id="b" href="text/b.xhtml" media-type="application/xhtml+xml"/></manifest>'
               '<spine><itemref idref="a"/><itemref idref="b"/></spine></package>')
    z.writestr('OEBPS/nav.xhtml', '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">'
               '<head><title>Contents</title></head><body><nav epub:type="toc"><ol><li><a href="text/a.xhtml">'
               'The harbour</a><ol><li><a href="text/b.xhtml#lamp">The lamp</a></li></ol></li></ol></nav></body></html>')
    z.writestr('OEBPS/text/a.xhtml', page % ('The harbour', 'Boats come <a href="b.xhtml">home</a>.'))
    z.writestr('OEBPS/text/b.xhtml', page % ('The lamp', '<span id="lamp">A paraffin wick</span>'))
    z.writestr('OEBPS/text/book.css', 'p { margin: 1em }')
