// import: an EPUB or a compiled HTML Help file as an editable source folder.

#include <cstdio>
#include <filesystem>
#include <random>

#include "BookDrafts.h"
#include "ImportCommand.h"
#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"

namespace ebook::tool {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxAboutBytes = 4000;  // the About line's room

std::string Cut(std::string text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  text.resize(bytes);
  return text;
}

// A new folder beside `dir`, named with a "." so that a pack of the parent
// leaves it out.
fs::path MakeTemporaryFolder(const fs::path& dir) {
  std::random_device random;
  const fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp =
        parent / ("." + Utf8Of(dir.filename()) + ".import-" + std::to_string(random() % 1000000));
    if (fs::create_directory(temp)) return temp;
  }
  throw ImportError("cannot make a temporary folder beside " + Utf8Of(dir));
}

void WriteBook(const ImportedBook& book, const fs::path& root, const std::string& title) {
  for (const ImportedFile& f : book.files) WriteFileBelow(root, f.path, f.content);
  WriteFileBelow(
      root, "_book/settings.ini",
      DraftSettings(title, EntryOf(book.home), book.author, Cut(book.about, kMaxAboutBytes)));
  WriteFileBelow(root, "_book/contents.txt", book.contents);
  // The keyword index waits for books to carry one: kept for the author.
  if (!book.keywordIndex.empty()) WriteFileBelow(root, "_book/index.txt", book.keywordIndex);
}

// Writes the book as a source folder at `dir` (new, or an empty folder),
// through a temporary folder beside it, so that nothing half-written is
// left at `dir`.
void WriteSourceFolder(const ImportedBook& book, fs::path dir, const std::string& title) {
  dir = dir.lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "NOVEL/"
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir, ec)) &&
      !(fs::is_directory(fs::symlink_status(dir, ec)) && fs::is_empty(dir, ec)))
    throw ImportError(Utf8Of(dir) + " exists; name a new folder");
  const fs::path temp = MakeTemporaryFolder(dir);
  try {
    WriteBook(book, temp, title);
    fs::remove(dir, ec);  // an empty folder
    fs::rename(temp, dir);
  } catch (...) {
    fs::remove_all(temp, ec);
    throw;
  }
}

std::string TitleOf(const ImportedBook& book, const fs::path& file) {
  return book.title.empty() ? Utf8Of(file.stem()) : book.title;
}

// Imports `file` into `dir`; `forPack` says nothing of it and leaves out
// the keyword index, which no book carries yet.
int Import(const fs::path& file, const fs::path& dir, bool forPack) {
  try {
    ImportedBook book = ReadImportFile(file);
    if (forPack) book.keywordIndex.clear();
    for (const std::string& warning : book.warnings)
      std::fprintf(stderr, "%s: warning: %s\n", Utf8Of(file).c_str(), warning.c_str());
    const std::string title = TitleOf(book, file);
    WriteSourceFolder(book, dir, title);
    if (!forPack)
      std::fprintf(stderr, "imported %s into %s: %s, \"%s\", opening on %s%s\n",
                   Utf8Of(file).c_str(), Utf8Of(dir).c_str(),
                   Counted(book.files.size(), "file", "files").c_str(), title.c_str(),
                   book.home.c_str(), book.keywordIndex.empty() ? "" : ", with _book/index.txt");
    return kOk;
  } catch (const ImportError& e) {
    Fail(Utf8Of(file) + ": " + e.what());
    return kNoInput;
  } catch (const std::exception& e) {
    return FailWith(Utf8Of(file) + ": " + e.what(), e);
  }
}

}  // namespace

bool IsImportFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const std::string extension = AsciiLower(Utf8Of(path.extension()));
  return extension == ".epub" || extension == ".chm";
}

int CmdImport(const Args& args) {
  if (args.size() != 2) return Usage("import FILE.epub|FILE.chm DIR");
  const fs::path file = PathFromUtf8(args[0]);
  if (!IsImportFile(file)) {
    Fail("cannot import " + args[0] + ": name an EPUB (.epub) or compiled HTML Help (.chm) file");
    return kNoInput;
  }
  return Import(file, PathFromUtf8(args[1]), false);
}

int PackImported(const Args& args, const std::string& source) {
  std::error_code ec;
  const fs::path temp =
      fs::temp_directory_path(ec) / ("ebook-tool-import-" + std::to_string(std::random_device()()));
  if (!fs::create_directory(temp, ec)) {
    Fail("cannot make a temporary folder " + Utf8Of(temp) + ": " + ec.message());
    return kNoInput;
  }
  Args packArgs = args;
  for (std::size_t i = 0; i < packArgs.size(); ++i) {
    if (packArgs[i] == "--viewer" || packArgs[i] == "--for") {
      ++i;
    } else if (packArgs[i] == source) {
      packArgs[i] = Utf8Of(temp / "book");
      break;
    }
  }
  int status = Import(PathFromUtf8(source), temp / "book", true);
  try {
    if (status == kOk) status = CmdPack(packArgs);
  } catch (...) {
    fs::remove_all(temp, ec);
    throw;
  }
  fs::remove_all(temp, ec);
  return status;
}

}  // namespace ebook::tool
