// list, cat, extract and verify: reading a book's container.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ToolSupport.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "container/EntryReader.h"
#include "container/Inflate.h"
#include "delivery/PageFolder.h"
#include "navigation/ContentsStream.h"

namespace ebook::tool {

int CmdList(const Args& args) {
  if (args.size() != 1) return Usage("list BOOK");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  for (const auto& name : image.EntryNames()) std::printf("%s\n", name.c_str());
  return kOk;
}

int CmdCat(const Args& args) {
  if (args.size() != 2) return Usage("cat BOOK NAME");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  // Written as it inflates, so an entry of any size costs the same memory.
  try {
    // A missing entry gives a null reader and kNotFound, while damaged data throws, possibly after
    // some pieces have been written.
    const std::unique_ptr<EntryReader> reader = EntryReader::Open(image, args[1]);
    if (!reader) {
      Fail("no entry '" + args[1] + "' in " + args[0]);
      return kNotFound;
    }
    std::string piece(std::size_t{256} << 10, '\0');
    // A read of 0 bytes ends the loop; only the n bytes just read are written, as the last piece
    // is usually shorter than the buffer.
    while (const std::size_t n = reader->Read(piece.data(), piece.size()))
      std::fwrite(piece.data(), 1, n, stdout);
  } catch (const InflateError& e) {
    // Pushes out the pieces that inflated before the damage, so they come ahead of the error
    // message when both streams go to one terminal.
    std::fflush(stdout);
    return FailWith("entry '" + args[1] + "' in " + args[0] + " is damaged: " + e.Reason(), e);
  }
  return kOk;
}

// Writes the book's pages below DIR, which is created if needed. Unlike cat, it holds each entry
// whole in memory before writing it.
int CmdExtract(const Args& args) {
  if (args.size() != 2) return Usage("extract BOOK DIR");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(PathFromUtf8(args[1]), ec);
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    Fail("cannot create folder " + args[1] + ": " + ec.message());
    return kUsage;
  }
  int status = kOk;
  try {
    // As the viewer's page folder holds them, but written without following
    // any link that stands in the destination.
    for (const std::string& name : image.EntryNames()) {
      // Internal entries are passed over without a message and leave the exit code as it is.
      if (IsInternalEntry(name)) continue;
      // An unsafe name costs only its own entry: the rest are still written, but the command ends
      // with kNotFound so that a script notices.
      if (!IsSafeEntryPath(name)) {
        Fail("skipped '" + name + "': its name leads outside the folder");
        status = kNotFound;
        continue;
      }
      std::string content;
      image.GetEntry(name, content);
      if (!content.empty()) WriteFileBelow(dir, name, content);
    }
  } catch (const InflateError& e) {
    // The first damaged entry ends the extraction, and files written before it stay. The name
    // comes from the exception because the loop variable is out of scope here.
    return FailWith("entry '" + e.entry() + "' in " + args[0] + " is damaged: " + e.Reason(), e);
  } catch (const std::system_error& e) {
    return FailWith(e.what(), e);
  }
  return status;
}

int CmdVerify(const Args& args) {
  if (args.size() != 1) return Usage("verify BOOK");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  // Tested first, so that a file without entries is reported as no book and does not go through
  // the checks below.
  if (image.Walk().empty()) {
    Fail(args[0] + ": not a book (it holds no entries)");
    return kNotFound;
  }
  auto problems = VerifyContainer(image);
  // The contents stream as `toc` and the viewer read it: a sound entry may
  // still hold a damaged stream.
  std::string stream;
  try {
    // A book without a contents entry is not a problem; the stream is judged only when there is
    // one.
    if (image.GetEntry(kContentsEntry, stream)) {
      ContentsTree tree;
      const ContentsLoadStatus status = LoadTree(tree, stream);
      // Anything short of a complete load joins the container's problems, described with the
      // number of items the tree holds by then.
      if (status != ContentsLoadStatus::kComplete)
        problems.push_back({kContentsEntry, ContentsProblem(status, tree.Count())});
    }
  } catch (const InflateError&) {
    // VerifyContainer has named the damaged entry.
  }
  for (const auto& p : problems)
    std::printf("%s: %s\n", p.entry.empty() ? "(book)" : p.entry.c_str(), p.what.c_str());
  // The summary goes to stderr and the problems to stdout, so redirected output holds problem
  // lines alone and is empty for a sound book.
  std::fprintf(
      stderr, "%s: %s, %s\n", args[0].c_str(),
      Counted(image.EntryNames().size(), "entry", "entries").c_str(),
      problems.empty() ? "all sound" : Counted(problems.size(), "problem", "problems").c_str());
  return problems.empty() ? kOk : kNotFound;
}

}  // namespace ebook::tool
