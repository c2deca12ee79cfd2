// Generators' index pages (Sphinx, Javadoc, texinfo) as the keyword index
// draft reads them, on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "IndexPages.h"

namespace {

// Every keyword has a name, no level past the deepest, and a link only where
// it is not a heading.
void Check(const std::vector<ebook::tool::SourceKeyword>& keywords) {
  for (const auto& k : keywords)
    if (k.name.empty() || k.level > 16 || (k.heading && !k.link.empty())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  Check(ebook::tool::ParseSphinxIndex(page, "doc/genindex.html"));
  Check(ebook::tool::ParseJavadocIndex(page, "api/index-files/index-1.html"));
  Check(ebook::tool::ParseTexinfoIndex(page, "Index.html"));
  return 0;
}
