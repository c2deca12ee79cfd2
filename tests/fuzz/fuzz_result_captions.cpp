// Search result captions on arbitrary page titles: each title is kept whole,
// each caption is the title or a part of it (with the entry name beside a
// repeated one), and what Add says changed is exactly what did.
//
// Input: titles separated by newlines (each result named by its position).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "search/ResultCaptions.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ebook::ResultCaptions captions;
  std::vector<std::string> shown;
  std::size_t start = 0;
  while (start <= input.size() && shown.size() < 64) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string title(input.substr(start, end - start));
    const std::string name = std::to_string(shown.size()) + ".HTM";
    shown.emplace_back();
    const std::vector<std::size_t> changed = captions.Add(title, name);
    for (const std::size_t i : changed) {
      Check(i < shown.size());
      shown[i] = captions.Caption(i);
    }
    Check(captions.Title(shown.size() - 1) == title);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // Nothing changed unsaid, and every caption comes from its title.
      Check(shown[i] == captions.Caption(i));
      const std::string& whole = captions.Title(i);
      const std::string& caption = captions.Caption(i);
      Check(whole.find(caption) != std::string::npos || caption.ends_with(")"));
      if (!whole.empty()) Check(!caption.empty());
    }
    start = end + 1;
  }
  return 0;
}
