/*
 * Walks from one "<" to the next, counting up at start tags outside the list and down at end tags,
 * and returns the highest count. End tags are not matched with what they close.
 */
#include "html/TagNesting.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "common/AsciiText.h"

namespace ebook {

std::size_t TagNestingBound(std::string_view page) {
  static const std::string_view kSelfClosing[] = {
      "area", "base", "br",    "col",    "embed", "hr",     "img", "input",
      "link", "meta", "param", "source", "track", "wbr",    "p",   "li",
      "dt",   "dd",   "tr",    "td",     "th",    "option", "!"};
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = page.find('<'); at != std::string_view::npos && at + 1 < page.size();
       at = page.find('<', at + 1)) {
    if (page[at + 1] == '/') {
      depth -= depth > 0 ? 1 : 0;
      continue;
    }
    std::size_t end = at + 1;
    // Reads at most 11 characters of the name. No name in the list is that long, so a cut one
    // cannot match it.
    while (end < page.size() && end - at < 12 &&
           std::isalnum(static_cast<unsigned char>(page[end])))
      ++end;
    if (end == at + 1) continue;  // "<" that starts no tag
    const std::string name = AsciiLower(page.substr(at + 1, end - at - 1));
    if (std::find(std::begin(kSelfClosing), std::end(kSelfClosing), name) == std::end(kSelfClosing))
      deepest = std::max(deepest, ++depth);
  }
  return deepest;
}

}  // namespace ebook
