// ebook-tool search BOOK QUERY: the viewer's all-pages search, one line per
// page found ("NAME<TAB>TITLE<TAB>CONTEXT", container order: the entry name,
// the page's decoded title, and the page's text around the first match),
// then "N Pages found".

#include <cstdio>
#include <string>

#include "ToolSupport.h"
#include "search/FullTextSearch.h"

namespace ebook::tool {

namespace {

// Titles and contexts have their blanks collapsed already; a control
// character left in them would still break the one-line-per-page output.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

}  // namespace

int CmdSearch(const Args& args) {
  if (args.size() != 2) return Usage("search BOOK QUERY");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;

  SearchHooks hooks;
  hooks.onHit = [](const SearchHit& hit) {
    std::printf("%s\t%s\t%s\n", OneLine(hit.name).c_str(), OneLine(hit.caption).c_str(),
                OneLine(hit.context.text).c_str());
  };
  const SearchOutcome outcome = FullTextSearch(image).Run(args[1], hooks);
  if (!outcome.ran) return kOk;  // a blank search text searches nothing
  std::printf("%s\n", outcome.Status().c_str());
  std::fflush(stdout);
  if (outcome.failed()) {
    Fail("damaged entry '" + outcome.failedEntry + "' in " + args[0] + ": " + outcome.error);
    return kDamaged;
  }
  return kOk;
}

}  // namespace ebook::tool
