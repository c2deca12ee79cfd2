#pragma once
// Where a large page may be cut into pieces that an HTML parser reads one by
// one with the findings of a read of the whole: only before a start tag that
// stands outside every comment, script, style, title, text area, table,
// selection list, template, frame set and SVG or MathML drawing, since those
// change how the markup after them is read.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "common/OrderedWork.h"
#include "html/HtmlPage.h"

namespace ebook {

// Offsets where pieces of about `pieceBytes` (or more, when no cut is safe
// that soon) start, after the first piece at 0. Empty when the page needs no
// cut. Time is linear in the page's size.
// With `keepLists`, never inside a list (<ul>, <ol>, <dl>, <menu>) either.
std::vector<std::size_t> SafeCuts(std::string_view page, std::size_t pieceBytes,
                                  bool keepLists = false);

// Runs `read(begin, end)` on each piece between `starts` (the first 0, the
// last the page's end), a few at a time on up to eight cores so that their
// parse trees never all stand in memory, and hands each result to `take`
// in page order.
template <class Result, class Read, class Take>
void ReadPieces(const std::vector<std::size_t>& starts, Read read, Take take) {
  if (starts.size() == 2) return take(read(starts[0], starts[1]));
  OrderedOptions options;
  options.threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  options.window = options.threads;
  RunOrdered<Result>(
      starts.size() - 1, options,
      [&] { return [&](std::size_t i) { return read(starts[i], starts[i + 1]); }; },
      [&](std::size_t, Result&& piece) {
        take(std::move(piece));
        return true;
      });
}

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
