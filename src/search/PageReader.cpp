#include "search/PageReader.h"

#include "container/BookImage.h"

namespace ebook {

std::string_view PageReader::Read(std::string_view name) {
  const auto stored = image_.ReadStoredEntry(name);
  if (!stored) return {};
  return inflater_.Inflate(*stored);
}

}  // namespace ebook
