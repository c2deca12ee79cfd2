#pragma once
// A first contents outline for a source folder, nested as the manual nests
// where it has a tree of its own (the sources and the rule that chooses
// among them are listed once, in Candidates and Choose in ContentsDraft.cpp),
// else the pages in the order links reach them from the home page. Pages
// the chosen tree leaves out but links reach follow it (MissedPages.h);
// pages nothing reaches come last, under a heading.

#include <cstddef>
#include <string>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

struct ContentsDraft {
  std::string outline;        // the text of contents.txt
  std::string source;         // what gave the order, for the author
  std::size_t listed = 0;     // pages in the order of a source or of links
  std::size_t unreached = 0;  // pages listed last
  std::string name;           // the manual's name its pages' titles share, or ""
};

ContentsDraft DraftContents(const SourceFolder& folder, const PageIndex& index,
                            const std::string& home);

// The entry of the page the book opens: home when it names a page, else an
// index page, else the first page; "" when the folder holds no HTML page.
std::string HomePage(const SourceFolder& folder, const std::string& home);

// Removes from every caption the part that most of them share after (or
// before) a separator such as " — " or ": ", or in closing parentheses:
// the manual's or site's name, which it returns ("" when they share none).
// The shared part is sought among `titles` (all the pages' titles) where
// given, else among the captions; `home` is the home page's title.
std::string StripSharedParts(std::vector<std::string*>& captions,
                             const std::vector<std::string>& titles = {},
                             const std::string& home = {});

}  // namespace ebook::tool
