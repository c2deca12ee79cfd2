#include "SourceFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/LetterCase.h"
#include "common/Utf8Path.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"

namespace ebook::tool {

namespace {

constexpr char kBookFolder[] = "_book";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

void Findings::Error(std::string file, std::size_t line, std::string message) {
  all_.push_back({true, std::move(file), line, std::move(message)});
  ++errors_;
}

void Findings::Warning(std::string file, std::size_t line, std::string message) {
  all_.push_back({false, std::move(file), line, std::move(message)});
}

void Findings::Print() const {
  for (const Finding& f : all_) {
    std::string where = f.file.empty() ? std::string("(source folder)") : f.file;
    if (f.line > 0) where += ":" + std::to_string(f.line);
    std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), f.error ? "error" : "warning",
                 f.message.c_str());
  }
}

const std::map<std::string, std::string>& BookFileEntries() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> m = {
        {"settings.ini", kSettingsEntry}, {"splash.bmp", kSplashPictureEntry},
        {"splash.txt", kSplashTimeEntry}, {"logo.bmp", kLogoEntry},
        {"contents.txt", kContentsEntry}, {"index.txt", kIndexEntry}};
    for (int i = 1; i <= kButtonPictureCount; ++i)
      m["b" + std::to_string(i) + ".bmp"] = ButtonPictureEntry(i);
    return m;
  }();
  return files;
}

std::uint64_t MaxSourceFileBytes() { return kMaxEntrySize; }

std::string PagePart(const std::string& reference) {
  return reference.substr(0, reference.find_first_of("#?"));
}

fs::path SourceFolder::BookFile(const std::string& name) const {
  const auto it = bookFiles.find(name);
  return it == bookFiles.end() ? fs::path() : it->second.path;
}

std::string SourceFolder::PageEntry(const std::string& name) const {
  std::string entry = AsciiUpper(name);
  if (entries.count(entry)) return entry;
  const auto folded = foldedEntries.find(FoldedNameKey(name));
  return folded == foldedEntries.end() ? std::string() : folded->second;
}

namespace {

void ScanBookFolder(SourceFolder& f, Findings& findings) {
  std::error_code ec;
  const fs::path dir = f.root / f.bookFolder;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    const std::string lower = AsciiLower(name);
    const std::string rel = f.bookFolder + "/" + name;
    if (name.front() == '.') continue;
    if (lower == "extra" && it->is_directory()) {
      std::error_code inner;
      for (auto x = fs::directory_iterator(it->path(), inner);
           !inner && x != fs::directory_iterator(); x.increment(inner))
        if (x->is_regular_file() && Utf8Of(x->path().filename()).front() != '.')
          f.extras.push_back({x->path(), rel + "/" + Utf8Of(x->path().filename()),
                              AsciiUpper(Utf8Of(x->path().filename()))});
      continue;
    }
    if (!BookFileEntries().count(lower)) {
      findings.Warning(rel, 0,
                       "pack does not use this file; it reads settings.ini, contents.txt, "
                       "index.txt, splash.bmp, splash.txt, logo.bmp, b1.bmp to b10.bmp and extra/");
      continue;
    }
    if (!it->is_regular_file()) {
      findings.Warning(rel, 0, "not a regular file; left out");
      continue;
    }
    if (auto [at, added] = f.bookFiles.emplace(lower, SourceFile{it->path(), rel, lower}); !added) {
      findings.Error(
          rel, 0,
          "two files give " + lower + " (this one and " + at->second.relative + "); keep one");
    }
  }
  if (ec) findings.Error(f.bookFolder, 0, "cannot read the folder: " + ec.message());
}

// Whether a file found by the scan can be a page: links are read through
// when they lead to a file inside the folder (or --copy-links is given).
bool IsPackable(const fs::path& path, const std::string& rel, const fs::file_status& status,
                const fs::path& realRoot, const ScanOptions& options, SourceFolder& f,
                Findings& findings) {
  if (fs::is_symlink(status)) {
    std::error_code linkError;
    const fs::path target = fs::canonical(path, linkError);
    if (linkError) {
      findings.Error(rel, 0, "a link to nothing; remove it or make it point to a file");
      return false;
    }
    if (fs::is_directory(target)) {
      findings.Warning(rel, 0, "a link to a folder; pack does not follow it");
      return false;
    }
    if (!IsInside(target, realRoot) && !options.copyOutsideLinks) {
      findings.Warning(rel, 0,
                       "a link to " + Utf8Of(target) +
                           ", outside the source folder: left out of the book; copy the "
                           "file in, or pack with --copy-links to copy it");
      f.leftOut.insert(AsciiUpper(rel));
      return false;
    }
    if (!fs::is_regular_file(target)) {
      findings.Warning(rel, 0, "a link to something that is not a file; left out");
      return false;
    }
  } else if (!fs::is_regular_file(status)) {
    findings.Warning(rel, 0, "not a regular file (a pipe or a device); left out");
    return false;
  }
  return true;
}

void AddPage(SourceFile file, SourceFolder& f, std::map<std::string, std::string>& firstOf,
             Findings& findings) {
  const std::string& rel = file.relative;
  std::error_code ec;
  if (auto problem = EntryNameProblem(file.entry); !problem.empty()) {
    findings.Error(rel, 0, "cannot be an entry name (" + problem + "); rename the file");
    return;
  }
  if (fs::file_size(file.path, ec) > MaxSourceFileBytes() && !ec) {
    findings.Error(rel, 0, "larger than the viewer reads (1 GiB); split it");
    return;
  }
  if (auto [at, added] = firstOf.emplace(file.entry, rel); !added) {
    findings.Error(
        rel, 0,
        "gives the entry name " + file.entry + ", as " + at->second + " does; rename one of them");
    return;
  }
  f.entries.insert(file.entry);
  f.pages.push_back(std::move(file));
}

}  // namespace

SourceFolder ScanSourceFolder(const fs::path& root, const ScanOptions& options,
                              Findings& findings) {
  SourceFolder f;
  f.root = root;
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  fs::path out;
  if (!options.leaveOut.empty()) out = fs::weakly_canonical(options.leaveOut, ec);
  std::map<std::string, std::string> firstOf;  // entry name -> relative path

  auto it = fs::recursive_directory_iterator(root, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = Utf8Of(path.filename());
    const std::string rel = GenericUtf8Of(path.lexically_relative(root));
    const fs::file_status status = it->symlink_status();
    if (name.front() == '.') {  // .git, .nojekyll, pack's temporary files
      if (fs::is_directory(status)) it.disable_recursion_pending();
      continue;
    }
    if (it.depth() == 0 && fs::is_directory(status) && AsciiLower(name) == kBookFolder) {
      it.disable_recursion_pending();
      if (!f.bookFolder.empty()) {
        findings.Error(rel, 0, "a second book folder beside " + f.bookFolder + "; keep one");
        continue;
      }
      f.bookFolder = name;
      if (name != kBookFolder)
        findings.Warning(rel, 0,
                         "pack reads it, but name the folder _book, as the viewer's "
                         "documentation does");
      continue;
    }
    if (fs::is_directory(status)) continue;
    if (!IsPackable(path, rel, status, realRoot, options, f, findings)) continue;
    if (!out.empty() && fs::weakly_canonical(path, ec) == out) continue;  // pack's own output
    ec.clear();
    AddPage(SourceFile{path, rel, AsciiUpper(rel)}, f, firstOf, findings);
  }
  if (ec) findings.Error(Utf8Of(root), 0, "cannot read the folder: " + ec.message());
  if (!f.bookFolder.empty()) ScanBookFolder(f, findings);
  std::sort(f.pages.begin(), f.pages.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.entry < b.entry; });
  // In the book's order: the viewer takes the first entry that folds alike.
  for (const SourceFile& page : f.pages)
    f.foldedEntries.emplace(FoldedNameKey(page.entry), page.entry);
  return f;
}

bool StripByteOrderMark(std::string& text) {
  if (text.compare(0, 3, kByteOrderMark) != 0) return false;
  text.erase(0, 3);
  return true;
}

std::string ReadSettingsText(const SourceFolder& folder, Findings& findings) {
  const auto it = folder.bookFiles.find("settings.ini");
  if (it == folder.bookFiles.end()) return folder.draftSettings;
  std::string text = ReadRegularFile(it->second.path, MaxSourceFileBytes());
  if (StripByteOrderMark(text)) {
    findings.Warning(it->second.relative, 1,
                     "begins with a UTF-8 byte-order mark, which would hide its first section; "
                     "pack leaves it out (save the file as UTF-8 without BOM)");
  }
  return text;
}

}  // namespace ebook::tool
