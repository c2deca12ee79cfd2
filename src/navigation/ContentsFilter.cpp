#include "navigation/ContentsFilter.h"

#include <algorithm>

#include "common/AsciiText.h"
#include "common/TextEncoding.h"

namespace ebook {

namespace {

// A caption is UTF-8 where it is valid UTF-8, else windows-1252, as the
// window shows it.
bool CaptionHolds(std::string_view caption, std::string_view wanted) {
  if (IsValidUtf8(caption)) return HoldsIgnoringAsciiCase(caption, wanted);
  return HoldsIgnoringAsciiCase(Windows1252ToUtf8(caption), wanted);
}

}  // namespace

bool FiltersContents(std::string_view typed) { return !TrimControl(typed).empty(); }

ContentsNode* FirstContentsMatch(const ContentsTree& tree, std::string_view typed) {
  const std::string_view wanted = TrimControl(typed);
  if (wanted.empty()) return nullptr;
  for (std::size_t i = 0; i < tree.Count(); ++i)
    if (CaptionHolds(tree.NodeAt(i)->caption(), wanted)) return tree.NodeAt(i);
  return nullptr;
}

std::vector<ContentsNode*> FilterContents(const ContentsTree& tree, std::string_view typed) {
  const std::string_view wanted = TrimControl(typed);
  std::vector<ContentsNode*> shown;
  // The nodes above the one looked at, by level; those not shown yet are
  // shown before the first node below them that matches.
  std::vector<ContentsNode*> above;
  std::size_t shownAbove = 0;  // how many of `above` are shown already
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    ContentsNode* node = tree.NodeAt(i);
    const std::size_t level = std::min(node->level(), above.size());
    above.resize(level);
    shownAbove = std::min(shownAbove, level);
    if (CaptionHolds(node->caption(), wanted)) {
      shown.insert(shown.end(), above.begin() + static_cast<std::ptrdiff_t>(shownAbove),
                   above.end());
      shown.push_back(node);
      shownAbove = level + 1;
    }
    above.push_back(node);
  }
  return shown;
}

}  // namespace ebook
