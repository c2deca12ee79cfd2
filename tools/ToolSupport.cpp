#include "ToolSupport.h"

#include <exception>

#include "container/ProcessBook.h"

namespace ebook::tool {

bool OpenBook(const std::string& path, BookImage& image) {
  try {
    image.Assign(ReadWholeFile(path));
    return true;
  } catch (const std::exception& e) {
    Fail(std::string("cannot open book: ") + e.what());
    return false;
  }
}

void Fail(const std::string& message) { std::fprintf(stderr, "ebook-tool: %s\n", message.c_str()); }

int Usage(const char* synopsis) {
  std::fprintf(stderr, "usage: ebook-tool %s\n", synopsis);
  return kUsage;
}

}  // namespace ebook::tool
