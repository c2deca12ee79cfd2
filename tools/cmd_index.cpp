// ebook-tool index BOOK: prints the book's keyword index in the form of
// `_book/index.txt`, the text `pack` reads. A book without one prints
// nothing.

#include <cstdio>
#include <string>

#include "ToolSupport.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "navigation/KeywordIndex.h"

namespace ebook::tool {

int CmdIndex(const Args& args) {
  if (args.size() != 1) return Usage("index BOOK");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  std::string text;
  try {
    if (!image.GetEntry(kIndexEntry, text)) return kOk;
  } catch (const InflateError& e) {
    return FailWith(
        std::string("entry '") + kIndexEntry + "' in " + args[0] + " is damaged: " + e.Reason(), e);
  }
  const std::string lines = FormatKeywordIndex(ParseKeywordIndex(text).keywords);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  return kOk;
}

}  // namespace ebook::tool
