// The tag reader against the parser on arbitrary pages: a page's reading
// (by its tags where it can be) finds exactly what the parser's tree holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "html/HtmlPage.h"

namespace {

bool Same(const ebook::HtmlPageFacts& a, const ebook::HtmlPageFacts& b) {
  if (a.title != b.title || a.references.size() != b.references.size() ||
      a.relations.size() != b.relations.size() || a.anchors != b.anchors ||
      a.redirects != b.redirects)
    return false;
  for (std::size_t i = 0; i < a.references.size(); ++i)
    if (a.references[i].address != b.references[i].address ||
        a.references[i].line != b.references[i].line)
      return false;
  for (std::size_t i = 0; i < a.relations.size(); ++i)
    if (a.relations[i].rel != b.relations[i].rel ||
        a.relations[i].address != b.relations[i].address)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  // Both readings list an address named twice at one line once.
  if (!Same(ebook::ReadHtmlPage(page), ebook::ReadHtmlPage(page, std::string::npos, 0)))
    std::abort();
  return 0;
}
