#pragma once
// Every page and style sheet of a source folder read once, on every core:
// what `check` and `contents` both need of them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "SourceFolder.h"
#include "html/HtmlPage.h"

namespace ebook::tool {

struct PageInfo {
  bool html = false, css = false;  // what was read; neither: not read
  std::string error;               // why it could not be read, or ""
  HtmlPageFacts facts;             // a style sheet fills references only
};

struct PageIndex {
  std::vector<PageInfo> pages;  // aligned with SourceFolder::pages
  const PageInfo* Find(const SourceFolder& folder, const std::string& entry) const;
};

bool IsHtmlName(const std::string& name);

// Reads the pages; `progress` is told of each page read, from one thread at a time.
PageIndex ReadPageIndex(const SourceFolder& folder,
                        const std::function<void(std::size_t, std::size_t)>& progress = {});

// The folder of a "/"-separated relative path, "" at the top.
std::string FolderOf(const std::string& relative);

}  // namespace ebook::tool
