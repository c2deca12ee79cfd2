// ebook-tool: makes, lists, reads, extracts, searches and verifies books.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "ToolSupport.h"

namespace {

constexpr char kUsage[] =
    "usage: ebook-tool COMMAND ...\n"
    "  list BOOK                   entry names in container order\n"
    "  cat BOOK NAME               an entry's content on stdout\n"
    "  extract BOOK DIR            write the page entries below DIR\n"
    "  check SRC                   every problem of the source folder SRC\n"
    "  contents SRC [--stdout]     write a first _book/contents.txt for SRC\n"
    "  pack SRC OUT [--viewer EXE] [--force] [--copy-links]\n"
    "                              check SRC, then make the book executable OUT from it\n"
    "  unpack BOOK DIR             write a source folder that pack turns back into BOOK\n"
    "  verify BOOK                 check the container and every entry\n"
    "  settings BOOK               the book's settings, one per line\n"
    "  toc BOOK                    the contents outline\n"
    "  search BOOK QUERY           the pages that contain QUERY\n";

struct Command {
  const char* word;
  int (*run)(const ebook::tool::Args&);
};

constexpr Command kCommands[] = {
    {"list", ebook::tool::CmdList},         {"cat", ebook::tool::CmdCat},
    {"extract", ebook::tool::CmdExtract},   {"pack", ebook::tool::CmdPack},
    {"unpack", ebook::tool::CmdUnpack},     {"verify", ebook::tool::CmdVerify},
    {"settings", ebook::tool::CmdSettings}, {"toc", ebook::tool::CmdToc},
    {"search", ebook::tool::CmdSearch},     {"check", ebook::tool::CmdCheck},
    {"contents", ebook::tool::CmdContents},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(kUsage, stdout);
    return ebook::tool::kOk;
  }
  if (argc >= 2) {
    for (const Command& c : kCommands) {
      if (std::strcmp(argv[1], c.word) != 0) continue;
      try {
        return c.run(ebook::tool::Args(argv + 2, argv + argc));
      } catch (const std::exception& e) {
        return ebook::tool::FailWith(e.what(), e);
      }
    }
    std::fprintf(stderr, "ebook-tool: unknown command '%s'\n", argv[1]);
  }
  std::fputs(kUsage, stderr);
  return ebook::tool::kUsage;
}
