#include "container/ProcessBook.h"

namespace ebook {

namespace fs = std::filesystem;

BookImage& TheBookImage() {
  static BookImage image;
  return image;
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

void LoadBookImageFrom(const fs::path& path) { TheBookImage().OpenFile(path); }

void LoadBookImage() { LoadBookImageFrom("/proc/self/exe"); }

}  // namespace ebook
