// pack and unpack: between a book's source folder and its executable.
//
// Source folder layout: every file is a page entry named by its path relative
// to the folder, upper-cased, with "/" between levels; the top-level folder
// `_book/` holds the book's own data instead:
//   settings.ini -> XSE1.ORVC   contents.txt -> XTOC.ORVC (contents outline)
//   splash.bmp   -> XSE0.ORVC   splash.txt   -> XSEI.ORVC (seconds)
//   logo.bmp     -> LOGO.ORVC   b1.bmp .. b10.bmp -> B1.ORVC .. B10.ORVC
//   extra/NAME   -> NAME, stored as it is (overrides the files above)

#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "container/ProcessBook.h"
#include "delivery/PageFolder.h"
#include "navigation/ContentsOutline.h"
#include "navigation/TocStream.h"

namespace ebook::tool {

namespace fs = std::filesystem;

namespace {

constexpr char kBookFolder[] = "_book";

// The internal entries that have a file of their own in `_book/`.
const std::map<std::string, std::string>& InternalFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> m = {{"settings.ini", kSettingsEntry},
                                            {"splash.bmp", kSplashPictureEntry},
                                            {"splash.txt", kSplashTimeEntry},
                                            {"logo.bmp", kLogoEntry}};
    for (int i = 1; i <= kButtonPictureCount; ++i)
      m["b" + std::to_string(i) + ".bmp"] = ButtonPictureEntry(i);
    return m;
  }();
  return files;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  WriteWholeFile(path, bytes);
}

// The viewer built for shipping when it is there, else the development one:
// both beside the tool.
fs::path DefaultViewer() {
  const fs::path folder = ExecutablePath().parent_path();
  std::error_code ec;
  if (fs::is_regular_file(folder / "ebook-viewer-book", ec)) return folder / "ebook-viewer-book";
  return folder / "ebook-viewer";
}

}  // namespace

int CmdPack(const Args& args) {
  constexpr char kSynopsis[] = "pack SRC OUT [--viewer EXE]";
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--viewer")) return Usage(kSynopsis);
  const fs::path src = args[0], out = args[1];
  const fs::path viewer = args.size() == 4 ? fs::path(args[3]) : DefaultViewer();

  BookImage viewerImage;
  if (!OpenBook(viewer.string(), viewerImage)) return kNoInput;
  if (!fs::is_directory(src)) {
    Fail("cannot open source folder " + src.string());
    return kNoInput;
  }

  std::vector<PackEntry> entries;
  std::map<std::string, std::string> internal;  // entry name -> content
  try {
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator();
         ++it) {
      const fs::path rel = fs::relative(it->path(), src);
      if (it.depth() == 0 && rel == kBookFolder) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file()) continue;
      entries.push_back({AsciiUpper(rel.generic_string()), ReadWholeFile(it->path())});
    }
    const fs::path book = src / kBookFolder;
    for (const auto& [file, entry] : InternalFiles())
      if (fs::is_regular_file(book / file)) internal[entry] = ReadWholeFile(book / file);
    // Editors end files with a line break; the splash time is a bare number.
    if (auto seconds = internal.find(kSplashTimeEntry); seconds != internal.end())
      seconds->second = std::string(TrimControl(seconds->second));
    if (fs::is_regular_file(book / "contents.txt")) {
      try {
        internal[kContentsEntry] =
            WriteTocStream(ParseContentsOutline(ReadWholeFile(book / "contents.txt")));
      } catch (const OutlineError& e) {
        return FailWith((book / "contents.txt").string() + ": " + e.what(), e);
      }
    }
    if (fs::is_directory(book / "extra"))
      for (const auto& f : fs::directory_iterator(book / "extra"))
        if (f.is_regular_file())
          internal[AsciiUpper(f.path().filename().string())] = ReadWholeFile(f.path());
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
  for (auto& [name, content] : internal) entries.push_back({name, std::move(content)});

  std::string image;
  try {
    image = BuildBookImage(viewerImage.ProgramBytes(), std::move(entries));
  } catch (const PackError& e) {
    return FailWith(src.string() + ": " + e.what(), e);
  }
  try {
    WriteFileAtomically(out, image, fs::perms(0755));
  } catch (const std::exception& e) {
    return FailWith(std::string("cannot write ") + out.string() + ": " + e.what(), e);
  }
  return kOk;
}

int CmdUnpack(const Args& args) {
  if (args.size() != 2) return Usage("unpack BOOK DIR");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  const fs::path dir = args[1];
  const fs::path book = dir / kBookFolder;
  std::map<std::string, std::string> fileOf;
  for (const auto& [file, entry] : InternalFiles()) fileOf[entry] = file;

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
              WriteFile(book / "contents.txt", outline);
              continue;
            }
          }
        } else if (auto f = fileOf.find(name); f != fileOf.end()) {
          WriteFile(book / f->second, content);
          continue;
        }
        WriteFile(book / "extra" / name, content);  // kept byte for byte
        continue;
      }
      WriteFile(dir / name, content);
    }
  } catch (const InflateError& e) {
    return FailWith(std::string("damaged entry in ") + args[0] + ": " + e.what(), e);
  }
  return status;
}

}  // namespace ebook::tool
