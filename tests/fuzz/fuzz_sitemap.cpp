// The sitemap reader on arbitrary HTML: items nested at most as deep as the
// lists around them, names and links in UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/TextEncoding.h"
#include "html/HtmlSitemap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  for (const ebook::SitemapItem& item : ebook::ReadSitemap(html)) {
    if (item.depth > size) std::abort();
    if (!ebook::IsValidUtf8(item.name)) std::abort();
    for (const std::string& local : item.locals)
      if (!ebook::IsValidUtf8(local)) std::abort();
  }
  return 0;
}
