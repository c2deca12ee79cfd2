#include "ToolSupport.h"

#include "common/FileIo.h"
#include "container/ContainerWriter.h"
#include "container/Inflate.h"
#include "navigation/ContentsOutline.h"

namespace ebook::tool {

bool OpenBook(const std::string& path, BookImage& image) {
  try {
    image.OpenFile(path);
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

int ExitCodeFor(const std::exception& error) {
  if (dynamic_cast<const InflateError*>(&error)) return kDamaged;
  if (dynamic_cast<const PackError*>(&error) || dynamic_cast<const OutlineError*>(&error))
    return kUsage;
  return kNoInput;
}

int FailWith(const std::string& message, const std::exception& error) {
  Fail(message);
  return ExitCodeFor(error);
}

}  // namespace ebook::tool
