#pragma once
// Where a large page may be cut into pieces that an HTML parser reads one by
// one with the findings of a read of the whole: only before a start tag that
// stands outside every comment, script, style, title, text area, table,
// selection list, template, frame set and SVG or MathML drawing, since those
// change how the markup after them is read.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "html/HtmlPage.h"

namespace ebook {

// Offsets where pieces of about `pieceBytes` (or more, when no cut is safe
// that soon) start, after the first piece at 0. Empty when the page needs no
// cut. Time is linear in the page's size.
std::vector<std::size_t> SafeCuts(std::string_view page, std::size_t pieceBytes);

// What a piece of a page holds, and whether it has a <title>.
struct PieceFacts {
  HtmlPageFacts facts;
  bool titleSeen = false;
};

// Reads `page` in the pieces SafeCuts gives, a few at a time on up to eight
// cores, so that their parse trees never all stand in memory: `read(begin,
// end)` reads one. Their facts are joined in page order into `facts`, the
// title being the first piece's that has one. False, with nothing read, when
// the page has no safe cut.
bool ReadInSafePieces(std::string_view page, std::size_t pieceBytes,
                      const std::function<PieceFacts(std::size_t, std::size_t)>& read,
                      HtmlPageFacts& facts);

// An upper bound of how deep a page's elements nest (see PageCuts.cpp).
std::size_t NestingBound(std::string_view page);

}  // namespace ebook
