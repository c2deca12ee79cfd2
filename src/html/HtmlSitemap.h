#pragma once
// The sitemaps of compiled HTML Help: the contents (.hhc) and the keyword
// index (.hhk), HTML lists whose items are objects of parameters:
//
//   <UL>
//     <LI><OBJECT type="text/sitemap">
//           <param name="Name" value="Caption">
//           <param name="Local" value="page.htm#anchor">
//         </OBJECT>
//     <UL> ... items one level deeper ... </UL>
//   </UL>
//
// An item's level is the number of lists around it; the nested list may
// stand inside the <LI> or after it. Read by the HTML5 parser, which
// recovers from every error as browsers do.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

struct SitemapItem {
  std::size_t depth = 0;            // 0 for the outermost list
  std::string name;                 // the first "Name" parameter, decoded (UTF-8)
  std::vector<std::string> locals;  // every "Local" parameter, in order
};

inline constexpr std::size_t kMaxSitemapNesting = 2000;

// The items in document order. Bytes that are not UTF-8 are read as
// windows-1252. Empty for a sitemap whose tags nest deeper than
// kMaxSitemapNesting (no help file nests so deep; the parser's time would
// grow with the square of it), and without an HTML parser in the build.
std::vector<SitemapItem> ReadSitemap(std::string_view html);

}  // namespace ebook
