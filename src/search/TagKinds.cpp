#include "search/TagKinds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace ebook {

namespace {

// Tags (sorted by name) that the page shows as a break between words, and those whose
// contents are not markup: hidden ones (kinds 2), shown ones (3), a text
// area (4) and the title (5). Other tags (<b>, <a>, <span>...) join the text
// on either side.
constexpr TagKind kKinds[] = {
    {"address", 1},    {"article", 1},  {"aside", 1},    {"blockquote", 1}, {"body", 1},
    {"br", 1},         {"caption", 1},  {"center", 1},   {"dd", 1},         {"details", 1},
    {"dir", 1},        {"div", 1},      {"dl", 1},       {"dt", 1},         {"fieldset", 1},
    {"figcaption", 1}, {"figure", 1},   {"footer", 1},   {"form", 1},       {"h1", 1},
    {"h2", 1},         {"h3", 1},       {"h4", 1},       {"h5", 1},         {"h6", 1},
    {"head", 1},       {"header", 1},   {"hr", 1},       {"html", 1},       {"iframe", 2},
    {"legend", 1},     {"li", 1},       {"main", 1},     {"menu", 1},       {"nav", 1},
    {"noembed", 2},    {"noframes", 2}, {"noscript", 2}, {"ol", 1},         {"option", 1},
    {"p", 1},          {"pre", 1},      {"script", 2},   {"section", 1},    {"select", 1},
    {"style", 2},      {"summary", 1},  {"table", 1},    {"tbody", 1},      {"td", 1},
    {"textarea", 4},   {"tfoot", 1},    {"th", 1},       {"thead", 1},      {"title", 5},
    {"tr", 1},         {"ul", 1},       {"xmp", 3},
};

static_assert(std::is_sorted(std::begin(kKinds), std::end(kKinds),
                             [](const TagKind& a, const TagKind& b) { return a.name < b.name; }));

// Where the tags of each first letter stand in kKinds: a tag name is then
// compared with a few of them, not searched for (every tag of a page comes
// here).
struct LetterRange {
  std::uint8_t begin = 0, end = 0;  // end 0: no tag begins with the letter
};
constexpr std::array<LetterRange, 26> kByFirstLetter = [] {
  std::array<LetterRange, 26> ranges{};
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    LetterRange& range = ranges[static_cast<std::size_t>(kKinds[i].name[0] - 'a')];
    if (range.end == 0) range.begin = static_cast<std::uint8_t>(i);
    range.end = static_cast<std::uint8_t>(i + 1);
  }
  return ranges;
}();

}  // namespace

const TagKind* FindTagKind(std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return nullptr;
  const LetterRange range = kByFirstLetter[static_cast<std::size_t>(name[0] - 'a')];
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const TagKind& kind = kKinds[i];
    if (kind.name.size() == name.size() &&
        std::memcmp(kind.name.data(), name.data(), name.size()) == 0)
      return &kind;
  }
  return nullptr;
}

}  // namespace ebook
