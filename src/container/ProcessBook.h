#pragma once
// The running program's own book image. One image per process; it is loaded
// from the running executable.

#include <filesystem>

#include "container/BookImage.h"

namespace ebook {

// The process-wide book image (empty until loaded).
BookImage& TheBookImage();
// Opens the running executable as the book image (indexed, not read into
// memory). Throws std::system_error naming the file when it cannot be read.
void LoadBookImage();
// Reads `path` instead (tests, ebook-tool).
void LoadBookImageFrom(const std::filesystem::path& path);

}  // namespace ebook
