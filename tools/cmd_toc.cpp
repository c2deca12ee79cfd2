// ebook-tool toc BOOK: prints the book's contents as a contents outline, the
// same text `pack` reads. A book without contents prints nothing.

#include <cstdio>
#include <string>

#include "ToolSupport.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"

namespace ebook::tool {

namespace {

std::string Damaged(const std::string& book) {
  return std::string("entry '") + kContentsEntry + "' in " + book + " is damaged: ";
}

}  // namespace

int CmdToc(const Args& args) {
  if (args.size() != 1) return Usage("toc BOOK");
  const std::string& book = args[0];
  BookImage image;
  if (!OpenBook(book, image)) return kNoInput;

  std::string stream;
  try {
    if (!image.GetEntry(kContentsEntry, stream)) return kOk;
  } catch (const InflateError& e) {
    return FailWith(Damaged(book) + e.Reason(), e);
  }

  // What could be read is printed even when the stream is damaged further on.
  ContentsTree tree;
  const ContentsLoadStatus status = LoadTree(tree, stream);
  const std::string outline = FormatContentsOutline(tree);
  std::fwrite(outline.data(), 1, outline.size(), stdout);
  std::fflush(stdout);
  if (status == ContentsLoadStatus::kComplete) return kOk;
  Fail(Damaged(book) + ContentsProblem(status, tree.Count()));
  return kDamaged;
}

}  // namespace ebook::tool
