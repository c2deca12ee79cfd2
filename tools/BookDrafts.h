#pragma once
// First settings and contents for a manual folder that has none: what
// `ebook-tool init` writes for the author to edit, and what `pack` uses when
// the folder has no `_book/` files of its own.

#include <string>
#include <vector>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

struct BookDrafts {
  std::string settings, contents;  // "" where the folder has its own
  std::vector<std::string> notes;  // one line per draft: what it holds
};

// Drafts what the folder lacks; the settings open on `home` with the
// toolbar, contents and bookmark on and the home page's <title> as title.
BookDrafts DraftMissing(const SourceFolder& folder, const PageIndex& index);

// The page DraftMissing starts from: the settings' home page, else the
// folder's index page (HomePage); "" when the folder lacks nothing to draft
// or has no HTML page.
std::string DraftHome(const SourceFolder& folder);

// The settings text of a new book; `author` and `about` fill the About box.
std::string DraftSettings(const std::string& title, const std::string& home,
                          const std::string& author = "", const std::string& about = "");

}  // namespace ebook::tool
