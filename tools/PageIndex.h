#pragma once
// Every page and style sheet of a source folder read once, on every core:
// what `check` and `contents` both need of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "SourceFolder.h"
#include "html/HtmlPage.h"

namespace ebook::tool {

inline constexpr std::uint32_t kNoPage = std::numeric_limits<std::uint32_t>::max();

struct PageInfo {
  bool html = false, css = false;  // what was read; neither: not read
  std::string error;               // why it could not be read, or ""
  HtmlPageFacts facts;             // a style sheet fills references only
  // For each of facts.references, the place in SourceFolder::pages of the
  // page it reaches as the viewer finds pages (PageEntry of the reference
  // resolved from this page's folder), and of the page whose entry name is
  // the reference resolved from this page's entry and upper-cased;
  // kNoPage for none. Found where the page is read, on every core, for the
  // drafts that walk a manual's links.
  std::vector<std::uint32_t> reaches, spelled;
  // The places in facts.anchors in the order of the anchors, for HasAnchor.
  std::vector<std::uint32_t> anchorOrder;
};

// Whether `name` is one of the page's anchors (as written, letter case
// counting), by a binary search.
bool HasAnchor(const PageInfo& info, std::string_view name);

struct PageIndex {
  std::vector<PageInfo> pages;  // aligned with SourceFolder::pages
  // The links in the lists of the page `listed` (an entry name; "" when
  // none was asked for or it could not be read), read beside the others:
  // the contents a manual's home page holds, for the draft.
  std::string listed;
  std::vector<ListedLink> lists;
  const PageInfo* Find(const SourceFolder& folder, const std::string& entry) const;
};

bool IsHtmlName(const std::string& name);

// Reads the pages, and the lists of `listsOf` (an entry name) when given;
// `progress` is told of each page read, from one thread at a time.
PageIndex ReadPageIndex(const SourceFolder& folder,
                        const std::function<void(std::size_t, std::size_t)>& progress = {},
                        const std::string& listsOf = {});

// The place of `entry` (as stored) in folder.pages, or kNoPage.
std::uint32_t PlaceOfEntry(const SourceFolder& folder, const std::string& entry);

// The folder of a "/"-separated relative path, "" at the top.
std::string FolderOf(const std::string& relative);

}  // namespace ebook::tool
