// pack and unpack: between a book's source folder (see SourceFolder.h) and
// its executable.

#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "ImportCommand.h"
#include "LetterCaseTwins.h"
#include "PackPages.h"
#include "PackViewers.h"
#include "PageIndex.h"
#include "SearchIndexPack.h"
#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "container/ProcessBook.h"
#include "delivery/PageFolder.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "platform/RunningProgram.h"
#include "settings/NamedSwitches.h"

namespace ebook::tool {

namespace {

constexpr char kBookFolder[] = "_book";

// A page's entry; a page or style sheet that links to a renamed letter-case
// twin is packed with those links rewritten.
PackEntry PageEntryOf(const SourceFolder& folder, const PageInfo& info, const SourceFile& page) {
  std::map<std::string, std::string> rewrites = TwinRewrites(folder, page, info);
  if (rewrites.empty()) return EntryFromFile(page.entry, page.path);
  return PackEntry(page.entry, std::function<std::string()>([path = page.path, rewrites] {
                     return RewriteAddresses(ReadRegularFile(path, MaxSourceFileBytes()), rewrites);
                   }));
}

// The internal entries from `_book/`; the contents outline is left out (with
// a message) when it cannot be read, which only --force lets through.
std::vector<PackEntry> BookEntries(const SourceFolder& folder) {
  std::map<std::string, PackEntry> internal;  // entry name -> entry
  for (const auto& [file, source] : folder.bookFiles) {
    const std::string& entry = BookFileEntries().at(file);
    if (entry == kSettingsEntry) {
      Findings ignored;  // check has reported the byte-order mark already
      internal[entry] = PackEntry(entry, SettingsTextForBook(ReadSettingsText(folder, ignored)));
    } else if (entry == kContentsEntry) {
      try {
        std::string outline = ReadRegularFile(source.path, MaxSourceFileBytes());
        StripByteOrderMark(outline);
        internal[entry] = PackEntry(entry, WriteContentsStream(ParseContentsOutline(outline)));
      } catch (const OutlineError& e) {
        Fail(source.relative + ": " + e.what() + "; the book has no contents");
      }
    } else if (entry == kSplashTimeEntry) {
      // Editors end files with a line break; the splash time is a bare number.
      internal[entry] =
          PackEntry(entry, std::string(TrimControl(ReadRegularFile(source.path, 64))));
    } else {
      internal[entry] = EntryFromFile(entry, source.path);
    }
  }
  if (!folder.draftSettings.empty())
    internal[kSettingsEntry] = PackEntry(kSettingsEntry, SettingsTextForBook(folder.draftSettings));
  if (!folder.draftContents.empty())
    internal[kContentsEntry] =
        PackEntry(kContentsEntry, WriteContentsStream(ParseContentsOutline(folder.draftContents)));
  if (!folder.draftIndex.empty()) internal[kIndexEntry] = PackEntry(kIndexEntry, folder.draftIndex);
  for (const SourceFile& extra : folder.extras)
    internal[extra.entry] = EntryFromFile(extra.entry, extra.path);
  std::vector<PackEntry> entries;
  for (auto& [name, entry] : internal) entries.push_back(std::move(entry));
  return entries;
}

// The viewer built for shipping when it is there, else the development one:
// both beside the tool.
fs::path DefaultViewer() {
  const fs::path tool = RunningProgramPath();
  const fs::path folder = tool.parent_path();
  // Named as the tool is: "ebook-viewer.exe" beside "ebook-tool.exe".
  fs::path book = folder / "ebook-viewer-book", plain = folder / "ebook-viewer";
  book += tool.extension();
  plain += tool.extension();
  std::error_code ec;
  return fs::is_regular_file(book, ec) ? book : plain;
}

// The outline of a contents stream, only when it gives back the very same
// stream; "" otherwise (the entry is then kept byte for byte).
std::string ContentsOutlineOf(const std::string& stream) {
  ContentsTree tree;
  if (LoadTree(tree, stream) != ContentsLoadStatus::kComplete ||
      WriteContentsStream(tree) != stream)
    return {};
  std::string outline = FormatContentsOutline(tree);
  try {
    if (WriteContentsStream(ParseContentsOutline(outline)) == stream) return outline;
  } catch (const OutlineError&) {
  }
  return {};
}

// Why OUT may not be written, or "". Inside the source folder only a new
// file or an earlier book is allowed (the scan leaves it out of the book):
// replacing a page would pack the book over its own source.
std::string OutputProblem(const fs::path& src, const fs::path& out) {
  std::error_code ec;
  if (fs::is_directory(out, ec)) return Utf8Of(out) + " is a folder; name the book's file";
  const fs::path realSrc = fs::weakly_canonical(src, ec);
  const fs::path realOut = fs::weakly_canonical(out, ec);
  const fs::path inside = realOut.lexically_relative(realSrc);
  if (inside.empty() || *inside.begin() == "..") return {};
  if (!fs::exists(fs::symlink_status(out, ec))) return {};
  BookImage earlier;
  try {
    earlier.OpenFile(out);
  } catch (const std::exception&) {
  }
  if (fs::is_regular_file(fs::symlink_status(out, ec)) && !earlier.EntryNames().empty()) return {};
  return Utf8Of(out) + " is a file of the source folder " + Utf8Of(src) +
         "; write the book outside it, or under a new name";
}

int CheckPaths(const fs::path& src, const fs::path& out) {
  if (!fs::is_directory(src)) {
    Fail("cannot open source folder " + Utf8Of(src));
    return kNoInput;
  }
  if (const std::string problem = OutputProblem(src, out); !problem.empty()) {
    Fail(problem);
    return kUsage;
  }
  return kOk;
}

void ReportMade(const fs::path& out, const SourceFolder& folder, std::size_t bytes) {
  std::fprintf(
      stderr, "made %s: %s, %.1f MB%s\n", Utf8Of(out).c_str(),
      Counted(folder.pages.size(), "page", "pages").c_str(), static_cast<double>(bytes) / 1e6,
      folder.draftSettings.empty() && folder.draftContents.empty() && folder.draftIndex.empty()
          ? ""
          : " (with the drafts above; 'ebook-tool init' writes them for editing)");
}

// The carried viewer of a system named in --for: Linux's as DefaultViewer
// finds it for a Linux tool; Windows' beside the tool, else in the build-win32
// folder beside the tool's own build folder.
fs::path ViewerFor(const std::string& system) {
  const fs::path folder = RunningProgramPath().parent_path();
  std::error_code ec;
  if (system == "windows") {
    const fs::path beside = folder / "ebook-viewer.exe";
    return fs::is_regular_file(beside, ec) ? beside
                                           : folder.parent_path() / "build-win32/ebook-viewer.exe";
  }
  const fs::path book = folder / "ebook-viewer-book";
  return fs::is_regular_file(book, ec) ? book : folder / "ebook-viewer";
}

// "linux", "windows" or both, comma-separated, in that order; empty when the
// list names anything else.
std::vector<std::string> SystemsOf(const std::string& list) {
  std::vector<std::string> systems;
  for (const char* system : {"linux", "windows"})
    if (("," + list + ",").find(std::string(",") + system + ",") != std::string::npos)
      systems.push_back(system);
  std::size_t names = 1;
  for (char c : list) names += c == ',';
  if (systems.size() != names) systems.clear();
  return systems;
}

struct PackRequest {
  std::vector<std::string> positional;
  fs::path viewer = DefaultViewer();
  bool viewerGiven = false;
  std::vector<std::string> systems;
  bool force = false;
  ScanOptions options;
};

// False when the arguments are not pack's.
bool ParsePackArguments(const Args& args, PackRequest& r) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--viewer" && i + 1 < args.size()) {
      r.viewer = PathFromUtf8(args[++i]);
      r.viewerGiven = true;
    } else if (args[i] == "--for" && i + 1 < args.size()) {
      r.systems = SystemsOf(args[++i]);
      if (r.systems.empty()) return false;
    } else if (args[i] == "--force") {
      r.force = true;
    } else if (args[i] == "--copy-links") {
      r.options.outsideLinks = LinkCopy::kReadable;
    } else if (args[i] == "--no-copy-links") {
      r.options.outsideLinks = LinkCopy::kNone;
    } else if (args[i].rfind("--", 0) == 0) {
      return false;
    } else {
      r.positional.push_back(args[i]);
    }
  }
  return r.positional.size() == 2 && !(r.viewerGiven && r.systems.size() > 1);
}

// One book per system: OUT, and OUT.exe for Windows beside Linux's.
std::vector<std::pair<fs::path, fs::path>> BooksToMake(const PackRequest& r, const fs::path& out) {
  std::vector<std::pair<fs::path, fs::path>> books;  // viewer, book
  if (r.systems.empty()) books.emplace_back(r.viewer, out);
  for (const std::string& system : r.systems)
    books.emplace_back(r.viewerGiven ? r.viewer : ViewerFor(system),
                       system == "windows" && r.systems.size() > 1 ? fs::path(out) += ".exe" : out);
  return books;
}

// The book's entries once it is checked: those of `_book/` and the drafts,
// then the pages, deflated already where `early` could.
std::vector<PackEntry> EntriesOf(const SourceFolder& folder, const PageIndex& index,
                                 EarlyPages& early) {
  std::vector<PackEntry> entries = BookEntries(folder);
  std::vector<PackEntry> pages = early.Take();
  const PageInfo unread;
  for (std::size_t i = 0; pages.empty() && i < folder.pages.size(); ++i)
    entries.push_back(
        PageEntryOf(folder, i < index.pages.size() ? index.pages[i] : unread, folder.pages[i]));
  for (PackEntry& page : pages) entries.push_back(std::move(page));
  return entries;
}

// One book image on each viewer. The program bytes are read here, once, and
// not held through the check, where they would add to a large page's peak;
// the warnings about them are printed once the books are written.
std::vector<std::string> MakeImages(const std::vector<BookImage>& viewers,
                                    const std::vector<CarriedViewer>& carried,
                                    const std::vector<PackEntry>& entries,
                                    std::vector<std::string>& warnings) {
  std::vector<std::string> images;
  for (std::size_t i = 0; i < viewers.size(); ++i) {
    const std::string program = viewers[i].ProgramBytes();
    for (std::string& w : ViewerWarnings(carried[i], program)) warnings.push_back(std::move(w));
    TerminalProgress progress("packing", "files");
    images.push_back(BuildBookImage(
        program, entries, [&](std::size_t done, std::size_t total) { progress(done, total); }));
  }
  return images;
}

}  // namespace

int CmdPack(const Args& args) {
  constexpr char kSynopsis[] =
      "pack SRC OUT [--for linux|windows|linux,windows] [--viewer EXE] [--force] "
      "[--copy-links|--no-copy-links]";
  PackRequest r;
  if (!ParsePackArguments(args, r)) return Usage(kSynopsis);
  if (IsImportFile(PathFromUtf8(r.positional[0]))) return PackImported(args, r.positional[0]);
  const fs::path src = PathFromUtf8(r.positional[0]), out = PathFromUtf8(r.positional[1]);
  ScanOptions& options = r.options;
  options.leaveOut = out;
  options.draftMissing = true;
  const auto books = BooksToMake(r, out);
  std::vector<BookImage> viewerImages;
  std::vector<CarriedViewer> carried;
  std::vector<std::string> viewerWarnings;
  if (!OpenViewers(books, r.systems, r.viewerGiven, viewerImages, carried)) return kNoInput;
  if (const int status = CheckPaths(src, out); status != kOk) return status;

  std::vector<std::string> images;
  SourceFolder folder;
  try {
    PageIndex index;
    EarlyPages early;
    EarlySearchIndex searchIndex;
    if (CheckAndReport(src, options, folder, index,
                       [&](const SourceFolder& scanned) {
                         early.Start(scanned);
                         searchIndex.Start(scanned);
                       }) != kOk &&
        !r.force) {
      Fail("the book was not made; correct the errors above, or pack with --force");
      return kNotFound;
    }
    std::vector<PackEntry> entries = EntriesOf(folder, index, early);
    AddSearchIndex(entries, &searchIndex);
    // What the check read of the pages is freed beside the packing, not
    // before it: a manual's facts take a while to free.
    const auto freed = std::async(std::launch::async, [old = std::move(index)]() mutable {
      old.pages = std::vector<PageInfo>();
    });
    images = MakeImages(viewerImages, carried, entries, viewerWarnings);
  } catch (const PackError& e) {
    return FailWith(Utf8Of(src) + ": " + e.what(), e);
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
  try {
    for (std::size_t i = 0; i < books.size(); ++i)
      WriteFileAtomically(books[i].second, images[i], fs::perms(0755));
  } catch (const std::exception& e) {
    return FailWith(std::string("cannot write the book: ") + e.what(), e);
  }
  for (const std::string& warning : viewerWarnings)
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  for (std::size_t i = 0; i < books.size(); ++i)
    ReportMade(books[i].second, folder, images[i].size());
  return kOk;
}

namespace {

// Writes one entry of a book below `dir` as unpack lays a source folder out;
// false (with a message) when its name is not a path inside the folder.
bool UnpackEntry(const fs::path& dir, const std::string& name, const std::string& content,
                 const std::map<std::string, std::string>& fileOf) {
  const std::string book = std::string(kBookFolder) + "/";
  if (!IsSafeEntryPath(name) || name.back() == '/' ||
      (IsInternalEntry(name) && name.find('/') != std::string::npos)) {
    Fail("skipped '" + name + "': its name is not a file path inside the folder");
    return false;
  }
  const std::string outline = name == kContentsEntry ? ContentsOutlineOf(content) : "";
  if (!IsInternalEntry(name)) {
    WriteFileBelow(dir, name, content);
  } else if (!outline.empty()) {
    WriteFileBelow(dir, book + "contents.txt", outline);
  } else if (auto f = fileOf.find(name); f != fileOf.end() && name != kContentsEntry) {
    WriteFileBelow(dir, book + f->second, content);
  } else {
    WriteFileBelow(dir, book + "extra/" + name, content);  // kept byte for byte
  }
  return true;
}

}  // namespace

int CmdUnpack(const Args& args) {
  if (args.size() != 2) return Usage("unpack BOOK DIR");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  const fs::path dir = PathFromUtf8(args[1]);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) {
    Fail("cannot create folder " + Utf8Of(dir) + ": " + ec.message());
    return kUsage;
  }
  std::map<std::string, std::string> fileOf;
  for (const auto& [file, entry] : BookFileEntries())
    if (entry != kContentsEntry) fileOf[entry] = file;

  int status = kOk;
  std::set<std::string> done;
  try {
    for (const std::string& name : image.EntryNames()) {
      if (IsSearchIndexEntry(name)) continue;   // pack makes it anew from the pages
      if (!done.insert(name).second) continue;  // a second entry of a name can never be read
      std::string content;
      if (!image.GetEntry(name, content)) {
        Fail("skipped '" + name + "': it cannot be found by its name");
        status = kNotFound;
      } else if (!UnpackEntry(dir, name, content, fileOf)) {
        status = kNotFound;
      }
    }
  } catch (const InflateError& e) {
    return FailWith("entry '" + e.entry() + "' in " + args[0] + " is damaged: " + e.Reason(), e);
  } catch (const std::system_error& e) {
    return FailWith(e.what(), e);
  }
  std::fprintf(stderr, "unpacked %s of %s into %s%s\n",
               Counted(done.size(), "entry", "entries").c_str(), args[0].c_str(),
               Utf8Of(dir).c_str(), status == kOk ? "" : ", some skipped (see above)");
  return status;
}

}  // namespace ebook::tool
