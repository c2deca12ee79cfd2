// The EPUB reader on arbitrary archives: an ImportError or a book, never a
// crash; a book's files are all paths inside it, its home page one of them,
// and its contents an outline the contents parser takes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "EpubBook.h"
#include "navigation/ContentsOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ebook::tool;
  ImportedBook book;
  try {
    book = ReadEpub(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ImportError&) {
    return 0;
  }
  std::set<std::string> paths;
  for (const ImportedFile& f : book.files) {
    if (!IsInsidePath(f.path)) std::abort();
    paths.insert(f.path);
  }
  if (!paths.count(book.home)) std::abort();
  try {
    ebook::ParseContentsOutline(book.contents);
  } catch (const ebook::OutlineError&) {
    std::abort();
  }
  return 0;
}
