// The keyword index parser and the Index view's filter.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/AsciiText.h"
#include "navigation/KeywordIndex.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ebook;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const KeywordIndex index = ParseKeywordIndex(bytes);
  // What is formatted reads back to itself, without problems.
  const std::string formatted = FormatKeywordIndex(index.keywords);
  const KeywordIndex again = ParseKeywordIndex(formatted);
  Check(again.problems.empty());
  Check(FormatKeywordIndex(again.keywords) == formatted);
  // Any typed text gives positions in order, each a keyword, and a best one
  // among them.
  const std::string_view typed = bytes.substr(0, size % 7);
  const auto shown = FilterKeywords(index.keywords, typed);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Check(shown[i] < index.keywords.size());
    Check(i == 0 || shown[i - 1] < shown[i]);
  }
  // Every keyword holding the text is shown, with the keywords above it and
  // all below it.
  const std::string wanted = AsciiLower(TrimControl(typed));
  std::vector<bool> isShown(index.keywords.size(), false);
  for (const std::size_t i : shown) isShown[i] = true;
  // The keywords above the one looked at, by level, and whether it or one
  // above it holds the text.
  std::vector<std::pair<std::size_t, bool>> above;
  for (std::size_t i = 0; i < index.keywords.size(); ++i) {
    above.resize(std::min(index.keywords[i].level, above.size()));
    const bool holds = AsciiLower(index.keywords[i].keyword).find(wanted) != std::string::npos;
    const bool below = !above.empty() && above.back().second;
    if (holds || below) Check(isShown[i]);
    if (isShown[i] && !above.empty()) Check(isShown[above.back().first]);
    above.push_back({i, holds || below});
  }
  const std::size_t best = BestKeywordMatch(index.keywords, shown, typed);
  Check(shown.empty() ? best == 0 : best < shown.size());
  return 0;
}
