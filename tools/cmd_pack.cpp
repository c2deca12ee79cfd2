// pack and unpack: between a book's source folder (see SourceFolder.h) and
// its executable.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "container/ProcessBook.h"
#include "delivery/PageFolder.h"
#include "navigation/ContentsOutline.h"
#include "navigation/TocStream.h"
#include "platform/RunningProgram.h"

namespace ebook::tool {

namespace {

constexpr char kBookFolder[] = "_book";

PackEntry FromFile(std::string name, const fs::path& path) {
  return PackEntry(std::move(name), std::function<std::string()>([path] {
                     return ReadRegularFile(path, MaxSourceFileBytes());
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
      internal[entry] = PackEntry(entry, ReadSettingsText(folder, ignored));
    } else if (entry == kContentsEntry) {
      try {
        std::string outline = ReadRegularFile(source.path, MaxSourceFileBytes());
        StripByteOrderMark(outline);
        internal[entry] = PackEntry(entry, WriteTocStream(ParseContentsOutline(outline)));
      } catch (const OutlineError& e) {
        Fail(source.relative + ": " + e.what() + "; the book has no contents");
      }
    } else if (entry == kSplashTimeEntry) {
      // Editors end files with a line break; the splash time is a bare number.
      internal[entry] =
          PackEntry(entry, std::string(TrimControl(ReadRegularFile(source.path, 64))));
    } else {
      internal[entry] = FromFile(entry, source.path);
    }
  }
  for (const SourceFile& extra : folder.extras)
    internal[extra.entry] = FromFile(extra.entry, extra.path);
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
      r.options.copyOutsideLinks = true;
    } else if (args[i].rfind("--", 0) == 0) {
      return false;
    } else {
      r.positional.push_back(args[i]);
    }
  }
  return r.positional.size() == 2 && !(r.viewerGiven && r.systems.size() > 1);
}

}  // namespace

int CmdPack(const Args& args) {
  constexpr char kSynopsis[] =
      "pack SRC OUT [--for linux|windows|linux,windows] [--viewer EXE] [--force] [--copy-links]";
  PackRequest r;
  if (!ParsePackArguments(args, r)) return Usage(kSynopsis);
  const std::vector<std::string>& positional = r.positional;
  const fs::path& viewer = r.viewer;
  const bool viewerGiven = r.viewerGiven;
  const std::vector<std::string>& systems = r.systems;
  const bool force = r.force;
  ScanOptions& options = r.options;
  const fs::path src = PathFromUtf8(positional[0]), out = PathFromUtf8(positional[1]);
  options.leaveOut = out;
  // One book per system: OUT, and OUT.exe for Windows beside Linux's.
  std::vector<std::pair<fs::path, fs::path>> books;  // viewer, book
  if (systems.empty()) books.emplace_back(viewer, out);
  for (const std::string& system : systems)
    books.emplace_back(viewerGiven ? viewer : ViewerFor(system),
                       system == "windows" && systems.size() > 1 ? fs::path(out) += ".exe" : out);
  std::vector<BookImage> viewerImages(books.size());
  for (std::size_t i = 0; i < books.size(); ++i)
    if (!OpenBook(Utf8Of(books[i].first), viewerImages[i])) return kNoInput;
  if (!fs::is_directory(src)) {
    Fail("cannot open source folder " + Utf8Of(src));
    return kNoInput;
  }

  std::vector<std::string> images;
  try {
    SourceFolder folder;
    if (CheckAndReport(src, options, folder) != kOk && !force) {
      Fail("the book was not made; correct the errors above, or pack with --force");
      return kNotFound;
    }
    std::vector<PackEntry> entries = BookEntries(folder);
    for (const SourceFile& page : folder.pages) entries.push_back(FromFile(page.entry, page.path));
    for (const BookImage& viewerImage : viewerImages) {
      TerminalProgress progress("packing", "files");
      images.push_back(
          BuildBookImage(viewerImage.ProgramBytes(), entries,
                         [&](std::size_t done, std::size_t total) { progress(done, total); }));
    }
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
  return kOk;
}

int CmdUnpack(const Args& args) {
  if (args.size() != 2) return Usage("unpack BOOK DIR");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  const fs::path dir = PathFromUtf8(args[1]);
  const std::string book = std::string(kBookFolder) + "/";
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
  std::map<std::string, bool> done;
  try {
    for (const std::string& name : image.EntryNames()) {
      if (done[name]) continue;  // a second entry of a name can never be read
      done[name] = true;
      std::string content;
      if (!image.GetEntry(name, content)) {
        Fail("skipped '" + name + "': it cannot be found by its name");
        status = kNotFound;
        continue;
      }
      if (!IsSafeEntryPath(name) || name.back() == '/' ||
          (IsInternalEntry(name) && name.find('/') != std::string::npos)) {
        Fail("skipped '" + name + "': its name is not a file path inside the folder");
        status = kNotFound;
        continue;
      }
      if (IsInternalEntry(name)) {
        if (name == kContentsEntry) {
          // The outline is written only when it gives back the very same stream.
          TocTree tree;
          if (LoadTree(tree, content) == TocLoadStatus::kComplete &&
              WriteTocStream(tree) == content) {
            const std::string outline = FormatContentsOutline(tree);
            bool same = false;
            try {
              same = WriteTocStream(ParseContentsOutline(outline)) == content;
            } catch (const OutlineError&) {
            }
            if (same) {
              WriteFileBelow(dir, book + "contents.txt", outline);
              continue;
            }
          }
        } else if (auto f = fileOf.find(name); f != fileOf.end()) {
          WriteFileBelow(dir, book + f->second, content);
          continue;
        }
        WriteFileBelow(dir, book + "extra/" + name, content);  // kept byte for byte
        continue;
      }
      WriteFileBelow(dir, name, content);
    }
  } catch (const InflateError& e) {
    return FailWith(std::string("damaged entry in ") + args[0] + ": " + e.what(), e);
  } catch (const std::system_error& e) {
    return FailWith(e.what(), e);
  }
  return status;
}

}  // namespace ebook::tool
