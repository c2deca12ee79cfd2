#pragma once
// The facts of a page read straight from its tags, without building its
// tree: linear, a few times faster than the parser and with no memory beyond
// the facts. It reads the page as the parser does as long as the tree would
// keep every tag in page order; a page where the tree would drop, move or
// merge a tag, or whose text is not clean UTF-8, it leaves to the parser.

#include <string_view>

#include "html/HtmlPage.h"

namespace ebook {

// Fills `facts` and returns true, or returns false (with `facts` in any
// state) when the page needs the parser.
bool ReadFactsFromTags(std::string_view page, const LineTable& lines, HtmlPageFacts& facts);

}  // namespace ebook
