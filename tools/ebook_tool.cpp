// ebook-tool: makes, lists, reads, extracts, searches and verifies books.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ToolSupport.h"
#include "platform/RunningProgram.h"

namespace {

// Turns a command line into one call of a command function and hands that function's result back
// as the exit status. The first argument is looked up in a table of words and function pointers,
// and the arguments after it go to the function found. An exception that leaves a command is
// turned into a message and an exit status here.
constexpr char kUsage[] =
    "usage: ebook-tool COMMAND ...\n"
    "  list BOOK                   entry names in container order\n"
    "  cat BOOK NAME               an entry's content on stdout\n"
    "  extract BOOK DIR            write the page entries below DIR\n"
    "  check SRC                   every problem of the source folder SRC\n"
    "  init SRC                    draft _book/settings.ini and contents.txt for SRC\n"
    "  contents SRC [--stdout]     write a first _book/contents.txt for SRC\n"
    "  pack SRC OUT [--for linux|windows|linux,windows] [--viewer EXE] [--force]\n"
    "       [--copy-links|--no-copy-links]\n"
    "                              check SRC (drafting what _book/ lacks), then make\n"
    "                              the book executable OUT from it, for Linux (the\n"
    "                              default), Windows or both (OUT and OUT.exe)\n"
    "  preview SRC [--watch]       check and pack SRC into a temporary book and open it\n"
    "                              with an empty reader's state; --watch reopens it\n"
    "                              at the page shown when a source file changes\n"
    "  import FILE DIR             an EPUB or compiled HTML Help file as the source\n"
    "                              folder DIR (pack FILE OUT packs it at once)\n"
    "  unpack BOOK DIR             write a source folder that pack turns back into BOOK\n"
    "  verify BOOK                 check the container and every entry\n"
    "  settings BOOK               the book's settings, one per line\n"
    "  toc BOOK                    the contents outline\n"
    "  index BOOK                  the keyword index, one KEYWORD<TAB>PAGE a line\n"
    "  search BOOK QUERY [--ranked | --in-order]\n"
    "                              the pages that contain QUERY, in the book's order\n";

// The function gets the arguments after its word, and what it returns becomes the exit status of
// the process.
struct Command {
  const char* word;
  int (*run)(const ebook::tool::Args&);
};

// A new command needs a row here and its own text in the usage above, since neither is made from
// the other. The words differ, so the order of rows does not matter.
constexpr Command kCommands[] = {
    {"list", ebook::tool::CmdList},         {"cat", ebook::tool::CmdCat},
    {"extract", ebook::tool::CmdExtract},   {"pack", ebook::tool::CmdPack},
    {"unpack", ebook::tool::CmdUnpack},     {"verify", ebook::tool::CmdVerify},
    {"settings", ebook::tool::CmdSettings}, {"toc", ebook::tool::CmdToc},
    {"search", ebook::tool::CmdSearch},     {"check", ebook::tool::CmdCheck},
    {"contents", ebook::tool::CmdContents}, {"init", ebook::tool::CmdInit},
    {"index", ebook::tool::CmdIndex},       {"preview", ebook::tool::CmdPreview},
    {"import", ebook::tool::CmdImport},
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pages and books of many MiB come and go: each such buffer gets its own
  // mapping, given back when freed, rather than heap that stays resident
  // (glibc raises the bound for that after the first large free).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  // Index 0 is the command word here, not the program's path as in argv.
  const std::vector<std::string> arguments = ebook::ProgramArguments(argc, argv);
  // Must come before the first output, the help text included.
  ebook::UseBinaryStandardOutput();
  ebook::FailOnCrash();
  // Only the first argument is tested: "search --help" reaches CmdSearch, which counts one
  // positional argument instead of two and returns its own usage.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return ebook::tool::kOk;
  }
  if (!arguments.empty()) {
    for (const Command& c : kCommands) {
      // Compares whole words and their case, so "Search" or "sear" finds nothing.
      if (arguments[0] != c.word) continue;
      try {
        // The word is dropped: "toc BOOK" passes one argument, the count CmdToc checks for.
        return c.run(ebook::tool::Args(arguments.begin() + 1, arguments.end()));
      } catch (const std::exception& e) {
        // CmdToc and CmdSettings catch InflateError around their entry reads to name the damaged
        // entry; other standard exceptions from them end up here.
        return ebook::tool::FailWith(e.what(), e);
      }
    }
    std::fprintf(stderr, "ebook-tool: unknown command '%s'\n", arguments[0].c_str());
  }
  // Reached with no arguments or an unknown word; stdout stays empty, unlike with --help.
  std::fputs(kUsage, stderr);
  // The qualified name is the exit status, not the text of the same name above.
  return ebook::tool::kUsage;
}
