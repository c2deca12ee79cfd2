#pragma once
// Where a large page may be cut into pieces that an HTML parser reads one by
// one with the findings of a read of the whole: only before a start tag that
// stands outside every comment, script, style, title, text area, table,
// selection list, template, frame set and SVG or MathML drawing, since those
// change how the markup after them is read.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ebook {

// Offsets where pieces of about `pieceBytes` (or more, when no cut is safe
// that soon) start, after the first piece at 0. Empty when the page needs no
// cut. Time is linear in the page's size.
std::vector<std::size_t> SafeCuts(std::string_view page, std::size_t pieceBytes);

}  // namespace ebook
