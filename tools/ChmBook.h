#pragma once
// A compiled HTML Help file read as a book (chmlib): its files, the title
// and default topic of its system data, its contents (.hhc) and keyword
// index (.hhk).

#include <filesystem>

#include "ImportedBook.h"

namespace ebook::tool {

// Throws ImportError for a file that is no CHM, names that leave it, a
// decompression bomb and damaged data.
ImportedBook ReadChm(const std::filesystem::path& file);

}  // namespace ebook::tool
