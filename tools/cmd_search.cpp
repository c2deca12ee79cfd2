// ebook-tool search BOOK QUERY: the all-pages search of the viewer, one line
// per page found ("NAME<TAB>CAPTION", container order), then "N Pages found".

#include <exception>
#include <iostream>
#include <string>

#include "Commands.h"
#include "search/FullTextSearch.h"
#include "units/BookImage.h"
#include "units/SimExe.h"

namespace ebook::tool {

namespace {

// Captions are trimmed only at their ends; inner line breaks and tabs would
// break the one-line-per-page output.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

}  // namespace

int CmdSearch(const Args& args) {
  if (args.size() != 2) {
    std::cerr << "usage: ebook-tool search BOOK QUERY\n";
    return kUsage;
  }
  const std::string& path = args[0];
  BookImage image;
  try {
    image.Assign(ReadWholeFile(path));
  } catch (const std::exception& e) {
    std::cerr << "ebook-tool: cannot open " << path << ": " << e.what() << "\n";
    return kNoInput;
  }

  FullTextSearch search(image);
  SearchHooks hooks;
  hooks.onHit = [](const SearchHit& hit) {
    std::cout << OneLine(hit.name) << '\t' << OneLine(hit.caption) << '\n';
  };
  const SearchOutcome outcome = search.Run(args[1], hooks);
  if (!outcome.ran) return kOk;
  std::cout << outcome.Status() << '\n' << std::flush;
  if (outcome.failed()) {
    std::cerr << "ebook-tool: " << path << ": " << outcome.failedEntry << ": " << outcome.error
              << "\n";
    return kDamaged;
  }
  return kOk;
}

}  // namespace ebook::tool
