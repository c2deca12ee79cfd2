#include "html/RepeatedFacts.h"

#include <functional>
#include <unordered_map>
#include <utility>

namespace ebook {

namespace {

// Keeps the first of the items that `same` finds equal, in order. Items are
// found by `hash`, each hit checked with `same`: nothing is copied.
template <typename Item, typename Hash, typename Same>
void KeepFirsts(std::vector<Item>& items, Hash hash, Same same) {
  std::unordered_multimap<std::size_t, std::size_t> seen;  // hash -> index kept
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t h = hash(items[i]);
    bool repeat = false;
    for (auto [at, end] = seen.equal_range(h); at != end && !repeat; ++at)
      repeat = same(items[at->second], items[i]);
    if (repeat) continue;
    if (kept != i) items[kept] = std::move(items[i]);
    seen.emplace(h, kept++);
  }
  items.resize(kept);
}

}  // namespace

HtmlPageFacts WithoutRepeats(HtmlPageFacts facts) {
  KeepFirsts(
      facts.references,
      [](const PageReference& r) {
        return std::hash<std::string>()(r.address) ^ (r.line * 0x9E3779B97F4A7C15ull);
      },
      [](const PageReference& a, const PageReference& b) {
        return a.line == b.line && a.address == b.address;
      });
  KeepFirsts(
      facts.anchors, [](const std::string& a) { return std::hash<std::string>()(a); },
      [](const std::string& a, const std::string& b) { return a == b; });
  return facts;
}

}  // namespace ebook
