// Contents stream loader, paging and the contents filter over what it loaded,
// and the outline parser.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "common/AsciiText.h"
#include "common/TextEncoding.h"
#include "container/BookImage.h"
#include "navigation/ContentsFilter.h"
#include "navigation/ContentsNavigator.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"

namespace {

struct CountingHost : ebook::ContentsHost {
  std::size_t navigations = 0;
  void Navigate(const std::string&) override { ++navigations; }
};

// Aborts instead of using assert, which NDEBUG would remove; the fuzzer reports the abort as a
// crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// The filter shows, in reading order, a node whose caption holds what was
// typed, and every node above each node it shows.
void Filter(const ebook::ContentsTree& tree, const ebook::ContentsNode& from, std::size_t cut) {
  using namespace ebook;
  const std::string_view caption = from.caption();
  const std::string typed(caption.substr(std::min(cut, caption.size()), 3));
  std::set<std::size_t> shown;
  std::size_t last = 0;
  for (const ContentsNode* node : FilterContents(tree, typed)) {
    const std::size_t at = tree.IndexOf(*node);
    Check(shown.empty() || at > last);
    Check(node->parent() == nullptr || shown.count(tree.IndexOf(*node->parent())));
    shown.insert(last = at);
  }
  if (IsValidUtf8(caption)) Check(shown.count(tree.IndexOf(from)) == 1);
  // Enter's node is one of them, at or before the one typed from.
  if (const ContentsNode* first = FirstContentsMatch(tree, typed)) {
    Check(shown.count(tree.IndexOf(*first)) == 1);
    if (IsValidUtf8(caption)) Check(tree.IndexOf(*first) <= tree.IndexOf(from));
  }
}

void Page(const std::uint8_t* data, std::size_t size, std::string_view bytes) {
  using namespace ebook;
  CountingHost host;
  ContentsNavigator nav(host);
  nav.SetLocation(size % 2 ? BookLocation::Protocol("ebook://book/")
                           : BookLocation::Folder("/tmp/TMP12345-6789/"));
  LoadTree(nav.tree(), bytes);
  ContentsTree& tree = nav.tree();

  // Whatever was loaded writes out and loads back to the same outline.
  const std::string outline = FormatContentsOutline(tree);
  ContentsTree again;
  Check(LoadTree(again, WriteContentsStream(tree)) == ContentsLoadStatus::kComplete);
  Check(FormatContentsOutline(again) == outline);
  if (tree.empty()) return;

  // A few steps chosen by the input's first bytes.
  const std::size_t count = tree.Count();
  Filter(tree, *tree.NodeAt(data[0] % count), size % 7);
  for (std::size_t i = 0; i < size && i < 24; ++i) {
    const std::uint8_t b = data[i];
    switch (b % 5) {
      case 0:
        nav.StepForward();
        Check(tree.Selected() != nullptr);
        break;
      case 1:
        nav.StepBack();
        Check(tree.Selected() != nullptr);
        break;
      case 2:
        nav.SyncSelectionToShownPage();
        break;
      case 3:
        tree.Select(b % 2 ? tree.NodeAt((b / 5) % count) : nullptr);
        break;
      case 4: {
        const std::string name = PageNameOf(*tree.NodeAt((b / 5) % count));
        nav.SetCurrentPageText(size % 2 ? AsciiUpper(TrimControl(name))
                                        : "X/TMP12345-6789/" + AsciiUpper(name));
        break;
      }
    }
  }
}

// Formatted text must come out unchanged after being parsed, written as a stream, loaded and
// formatted again. Input rejected with OutlineError is a normal outcome.
void Outline(std::string_view text) {
  using namespace ebook;
  try {
    const std::string formatted = FormatContentsOutline(ParseContentsOutline(text));
    ContentsTree loaded;
    Check(LoadTree(loaded, WriteContentsStream(ParseContentsOutline(formatted))) ==
          ContentsLoadStatus::kComplete);
    Check(FormatContentsOutline(loaded) == formatted);
  } catch (const OutlineError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Page(data, size, bytes);
  Outline(bytes);
  return 0;
}
