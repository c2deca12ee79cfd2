/*
 * Keeps one book image for the process, created on first use and filled from a given file or the
 * running executable.
 */
#include "container/ProcessBook.h"

#include "platform/RunningProgram.h"

namespace ebook {

namespace fs = std::filesystem;

BookImage& TheBookImage() {
  static BookImage image;
  return image;
}

void LoadBookImageFrom(const fs::path& path) { TheBookImage().OpenFile(path); }

void LoadBookImage() { LoadBookImageFrom(RunningProgramImage()); }

}  // namespace ebook
