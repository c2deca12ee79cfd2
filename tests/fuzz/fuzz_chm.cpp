// The CHM reader (chmlib, then the sitemaps) on arbitrary files: an
// ImportError or a book whose files are paths inside it and whose contents
// the contents parser takes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChmBook.h"
#include "navigation/ContentsOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ebook::tool;
  // chmlib reads files only.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz_chm-" + std::to_string(getpid()) + ".chm");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ImportedBook book;
  try {
    book = ReadChm(file);
  } catch (const ImportError&) {
    return 0;
  }
  for (const ImportedFile& f : book.files)
    if (!IsInsidePath(f.path)) std::abort();
  try {
    ebook::ParseContentsOutline(book.contents);
  } catch (const ebook::OutlineError&) {
    std::abort();
  }
  return 0;
}
