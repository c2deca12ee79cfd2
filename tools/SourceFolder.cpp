/*
 * Sorts the files of a source folder into pages, book files and extras, and gathers the problems
 * met as findings with a file and line. ScanSourceFolder sends plain files and followed links
 * through AddPage, which lets one file hold each upper-case entry name and sets the others aside.
 * Once the walk is over, NameTwin gives those names of their own, then the book folder is read and
 * the pages are sorted. PageEntry looks names up in the maps this fills, so it gives full answers
 * only after the scan has returned.
 */
#include "SourceFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "SourceLinks.h"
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

}  // namespace

void Findings::Error(std::string file, std::size_t line, std::string message) {
  // The two flags are error and note. A warning sets neither and, unlike the other kinds, is not
  // counted as it is added.
  all_.push_back({true, false, std::move(file), line, std::move(message)});
  ++errors_;
}

void Findings::Warning(std::string file, std::size_t line, std::string message) {
  all_.push_back({false, false, std::move(file), line, std::move(message)});
}

void Findings::Note(std::string file, std::size_t line, std::string message) {
  all_.push_back({false, true, std::move(file), line, std::move(message)});
  ++notes_;
}

std::vector<std::string> Findings::Lines() const {
  std::vector<std::string> lines;
  for (const Finding& f : all_) {
    std::string where = f.file.empty() ? std::string("(source folder)") : f.file;
    if (f.line > 0) where += ":" + std::to_string(f.line);
    const char* kind = f.error ? ": error: " : f.note ? ": note: " : ": warning: ";
    const std::string line = where + kind + f.message;
    std::string shown;
    for (const char c : line) {
      // Control bytes other than TAB are written as hex, so a line break in a file name (0x0A,
      // shown as \x0A) cannot split a finding over two lines. The cast keeps bytes of UTF-8
      // letters at 0x80 and above, where a signed char would be negative and be escaped too.
      const auto byte = static_cast<unsigned char>(c);
      if ((byte >= 0x20 && byte != 0x7F) || c == '\t') {
        shown += c;
      } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
    lines.push_back(std::move(shown));
  }
  return lines;
}

void Findings::Print() const {
  for (const std::string& line : Lines()) std::fprintf(stderr, "%s\n", line.c_str());
}

// Keys are lower-case, since ScanBookFolder looks up the lower-cased file name. The map is built
// at the first call and shared from then on.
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

// "a.html?x#y" gives "a.html", and "#top" gives an empty string. With neither mark the search
// returns npos and the whole reference is kept.
std::string PagePart(const std::string& reference) {
  return reference.substr(0, reference.find_first_of("#?"));
}

// Book files are stored under lower-case names, so `name` must be lower-case. An absent file gives
// an empty path.
fs::path SourceFolder::BookFile(const std::string& name) const {
  const auto it = bookFiles.find(name);
  return it == bookFiles.end() ? fs::path() : it->second.path;
}

std::string SourceFolder::PageEntry(const std::string& name) const {
  // Renamed files come first and by exact spelling: if Index.html was packed as Index-2.html,
  // "Index.html" must give INDEX-2.HTML, while its upper-case form would find the page of
  // index.html. Other names are tried in upper case, then by folded key; an empty result means no
  // page.
  if (const auto twin = renamedTwins.find(name); twin != renamedTwins.end())
    return AsciiUpper(twin->second);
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
    // Files directly inside this folder are taken, not those of folders below it. A plain file
    // named extra fails this test and gets the warning for unused files.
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
    // emplace leaves an existing item alone, so of Logo.bmp and logo.bmp the one listed first
    // stays in the map and the other is reported.
    if (auto [at, added] = f.bookFiles.emplace(lower, SourceFile{it->path(), rel, lower}); !added) {
      findings.Error(
          rel, 0,
          "two files give " + lower + " (this one and " + at->second.relative + "); keep one");
    }
  }
  if (ec) findings.Error(f.bookFolder, 0, "cannot read the folder: " + ec.message());
}

// Whether a file found by the scan (not a link) can be a page.
bool IsPackable(const std::string& rel, const fs::file_status& status, Findings& findings) {
  if (!fs::is_regular_file(status)) {
    findings.Warning(rel, 0, "not a regular file (a pipe or a device); left out");
    return false;
  }
  return true;
}

std::size_t LowerLetters(const std::string& name) {
  return static_cast<std::size_t>(
      std::count_if(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
}

// `firstOf` holds, for each entry name, the relative path of the file in f.pages that has it. A
// file refused here is reported and enters none of the lists.
void AddPage(SourceFile file, SourceFolder& f, std::map<std::string, std::string>& firstOf,
             std::vector<SourceFile>& twins, Findings& findings) {
  const std::string& rel = file.relative;
  std::error_code ec;
  if (auto problem = EntryNameProblem(file.entry); !problem.empty()) {
    findings.Error(rel, 0, "cannot be an entry name (" + problem + "); rename the file");
    return;
  }
  // A failed file_size returns the largest value, so ec is tested after the call to keep an
  // unreadable size from being reported as too large.
  if (fs::file_size(file.path, ec) > MaxSourceFileBytes() && !ec) {
    findings.Error(rel, 0, "larger than the viewer reads (1 GiB); split it");
    return;
  }
  if (auto [at, added] = firstOf.emplace(file.entry, rel); !added) {
    // Of two names that differ only in letter case, the one spelled as its
    // entry name keeps it (settings and contents name pages so), else the
    // one in more small letters (index.html beside texinfo's Index.html).
    const std::string keptPath = at->second;
    auto kept = std::find_if(f.pages.begin(), f.pages.end(),
                             [&](const SourceFile& p) { return p.relative == keptPath; });
    // Pairs compare left to right: INDEX.HTML, spelled as its entry, beats both others, and
    // index.html with 9 small letters beats Index.html with 8. On a tie the file found first
    // stays.
    const auto rank = [](const SourceFile& p) {
      return std::pair(p.relative == p.entry, LowerLetters(p.relative));
    };
    if (kept != f.pages.end() && rank(file) > rank(*kept)) {
      // The swap puts the winner in the loser's place in f.pages and leaves the loser in `file`,
      // which then goes to the twins. Both have the same entry name, so f.entries needs no change.
      std::swap(*kept, file);
      at->second = kept->relative;
    }
    twins.push_back(std::move(file));
    return;
  }
  f.entries.insert(file.entry);
  f.pages.push_back(std::move(file));
}

// A name of its own for a file whose name another's differs from only in
// letter case: "Index.html" -> "Index-2.html", in the same folder.
void NameTwin(SourceFile twin, SourceFolder& f, Findings& findings) {
  // Without a slash rfind gives npos, and adding 1 wraps it to 0, the start of the name.
  const std::size_t slash = twin.relative.rfind('/') + 1;
  std::size_t dot = twin.relative.rfind('.');
  // A dot in a folder name or at the start of the file name begins no extension: in
  // "docs/v1.2/README" the dot is at 7 and the name starts at 10, so the number goes at the end,
  // as README-2.
  if (dot == std::string::npos || dot <= slash) dot = twin.relative.size();
  std::string renamed;
  for (int n = 2; n < 1000 && renamed.empty(); ++n) {
    std::string name =
        twin.relative.substr(0, dot) + "-" + std::to_string(n) + twin.relative.substr(dot);
    // Names given to earlier twins are in f.entries too, so a third spelling of one name moves on
    // to the next free number.
    if (!f.entries.count(AsciiUpper(name)) && EntryNameProblem(AsciiUpper(name)).empty())
      renamed = std::move(name);
  }
  // The search always succeeds, because AddPage sets a twin aside only when a page already has its
  // entry name. The reference points into f.pages and must not be used after the push_back below.
  const SourceFile& kept = *std::find_if(
      f.pages.begin(), f.pages.end(), [&](const SourceFile& p) { return p.entry == twin.entry; });
  if (renamed.empty()) {
    findings.Error(twin.relative, 0,
                   "gives the entry name " + twin.entry + ", as " + kept.relative +
                       " does; rename one of them");
    return;
  }
  findings.Note(twin.relative, 0,
                "differs from " + kept.relative +
                    " only in letter case, which entry names do not "
                    "tell apart: packed as " +
                    renamed +
                    ", with the links to it in the book's pages "
                    "and style sheets rewritten");
  // Keyed by the path as it is on disk, which `relative` keeps; only the entry name changes.
  f.renamedTwins[twin.relative] = renamed;
  twin.entry = AsciiUpper(renamed);
  f.entries.insert(twin.entry);
  f.pages.push_back(std::move(twin));
}

}  // namespace

SourceFolder ScanSourceFolder(const fs::path& root, const ScanOptions& options,
                              Findings& findings) {
  SourceFolder f;
  f.root = root;
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  fs::path out;
  // The output need not exist yet, which weakly_canonical allows.
  if (!options.leaveOut.empty()) out = fs::weakly_canonical(options.leaveOut, ec);
  const std::string outLower = AsciiLower(Utf8Of(out.filename()));
  std::map<std::string, std::string> firstOf;  // entry name -> relative path
  std::vector<SourceFile> twins;               // names another file has in other letter case
  // Files reached through links compete for entry names with those the walk finds, as both go
  // through AddPage with the same maps.
  LinkFollower links(
      realRoot, options, f, findings, [&](const fs::path& target, const std::string& relative) {
        AddPage(SourceFile{target, relative, AsciiUpper(relative)}, f, firstOf, twins, findings);
      });

  auto it = fs::recursive_directory_iterator(root, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = Utf8Of(path.filename());
    const std::string rel = GenericUtf8Of(path.lexically_relative(root));
    // The status is that of the link itself, so a link to a folder does not count as a directory
    // here and reaches links.Follow.
    const fs::file_status status = it->symlink_status();
    if (name.front() == '.') {  // .git, .nojekyll, pack's temporary files
      if (fs::is_directory(status)) it.disable_recursion_pending();
      continue;
    }
    // Only a folder at the top is the book folder; one of that name deeper down is walked for
    // pages like others.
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
    // Pack's own output; only a link or a file of its name can be it, and
    // resolving every path of a manual was most of the scan.
    if (!out.empty() && (fs::is_symlink(status) || AsciiLower(name) == outLower) &&
        fs::weakly_canonical(path, ec) == out)
      continue;
    // The loop and the check after it take ec for an error of the walk, so one left from resolving
    // this path is dropped.
    ec.clear();
    if (fs::is_symlink(status))
      links.Follow(path, rel);
    else if (IsPackable(rel, status, findings))
      AddPage(SourceFile{path, rel, AsciiUpper(rel)}, f, firstOf, twins, findings);
  }
  links.Summarise();
  // This waits for the end of the walk, when every file's entry name is known; earlier, a new name
  // could take that of a file still to come.
  for (SourceFile& twin : twins) NameTwin(std::move(twin), f, findings);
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
  // A text shorter than three bytes compares unequal, so empty text is left as it is.
  if (text.compare(0, 3, kByteOrderMark) != 0) return false;
  text.erase(0, 3);
  return true;
}

// A drafted text is returned unchecked when the book folder has no settings.ini. Text from the
// file loses its byte-order mark but keeps a NUL byte, which is only reported.
std::string ReadSettingsText(const SourceFolder& folder, Findings& findings) {
  const auto it = folder.bookFiles.find("settings.ini");
  if (it == folder.bookFiles.end()) return folder.draftSettings;
  std::string text = ReadRegularFile(it->second.path, MaxSourceFileBytes());
  if (StripByteOrderMark(text)) {
    findings.Warning(it->second.relative, 1,
                     "begins with a UTF-8 byte-order mark, which would hide its first section; "
                     "pack leaves it out (save the file as UTF-8 without BOM)");
  }
  // The viewer reads the settings up to their first NUL byte, which a file
  // saved as UTF-16 ("Unicode") has in its first line.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    const auto line = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1);
    findings.Warning(it->second.relative, line,
                     "holds a NUL byte, and the viewer reads nothing from it on; remove it "
                     "(a file saved as UTF-16 is full of them: save it as UTF-8)");
  }
  return text;
}

}  // namespace ebook::tool
