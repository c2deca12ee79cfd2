#pragma once
// A book's source folder as `check`, `pack` and `contents` see it, and the
// problems found in it.
//
// Layout: every file is a page entry named by its path relative to the
// folder, upper-cased, with "/" between levels; the top-level folder `_book/`
// (found in any letter case) holds the book's own data instead:
//   settings.ini -> XSE1.ORVC   contents.txt -> XTOC.ORVC (contents outline)
//   splash.bmp   -> XSE0.ORVC   splash.txt   -> XSEI.ORVC (seconds)
//   logo.bmp     -> LOGO.ORVC   b1.bmp .. b10.bmp -> B1.ORVC .. B10.ORVC
//   index.txt    -> XIDX.ORVC (keyword index, navigation/KeywordIndex.h)
//   extra/NAME   -> NAME, stored as it is (overrides the files above)
// Names beginning with "." (".git", ".nojekyll") are left out.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ebook::tool {

namespace fs = std::filesystem;

// One problem: an error means the book would open broken; a warning is worth
// a look but leaves a working book.
struct Finding {
  bool error = false;
  bool note = false;     // information: what pack does of its own accord
  std::string file;      // as the author names it: relative to the source folder
  std::size_t line = 0;  // 0: the file as a whole
  std::string message;   // what is wrong and what to do
};

class Findings {
 public:
  void Error(std::string file, std::size_t line, std::string message);
  void Warning(std::string file, std::size_t line, std::string message);
  void Note(std::string file, std::size_t line, std::string message);
  // "FILE:LINE: error: MESSAGE" lines on stderr, in the order found.
  void Print() const;
  // The lines Print writes, without line ends: control characters (but TAB)
  // that a source may hold as "\xNN" (a NUL cut the line short, an escape
  // drove the terminal).
  std::vector<std::string> Lines() const;
  std::size_t errors() const { return errors_; }
  std::size_t warnings() const { return all_.size() - errors_ - notes_; }
  const std::vector<Finding>& all() const { return all_; }

 private:
  std::vector<Finding> all_;
  std::size_t errors_ = 0, notes_ = 0;
};

struct SourceFile {
  fs::path path;         // on disk; a link inside the folder is read through
  std::string relative;  // "/"-separated path in the source folder
  std::string entry;     // the entry name it becomes
};

// Links leading out of the source folder (SourceLinks.h): copied when every
// user may read them, any the packer may read (--copy-links), none
// (--no-copy-links).
enum class LinkCopy { kDefault, kReadable, kNone };

struct ScanOptions {
  fs::path leaveOut;  // pack's own output, never a page
  LinkCopy outsideLinks = LinkCopy::kDefault;
  bool draftMissing = false;   // draft settings and contents the folder lacks
  bool draftsAsNotes = false;  // say so as notes of the check (check), not as drafted (pack)
};

struct SourceFolder {
  fs::path root;
  std::vector<SourceFile> pages;  // in entry-name order
  std::set<std::string> entries;  // the page entry names
  // The same by the key the viewer finds pages by (either encoding, any
  // letter case beyond ASCII too): the first entry of each key.
  std::map<std::string, std::string> foldedEntries;
  std::set<std::string> leftOut;  // entry names of files left out with a warning
  // Files whose names differ from another's only in letter case get an entry
  // name of their own: path as spelled -> the path references to it become.
  std::map<std::string, std::string> renamedTwins;
  std::string bookFolder;  // the `_book` folder's name as spelled, "" when none
  // Files of `_book/` by lower-case name ("settings.ini"), and `_book/extra/`.
  std::map<std::string, SourceFile> bookFiles;
  std::vector<SourceFile> extras;
  // Drafted in place of a missing settings.ini and contents.txt (BookDrafts.h).
  std::string draftSettings, draftContents;
  // Drafted from the manual's own index in place of a missing index.txt
  // (IndexDraft.h); "" when there is none.
  std::string draftIndex;

  // The bookFiles path of `name`, or empty.
  fs::path BookFile(const std::string& name) const;
  // The entry name of the page `name` (any letter case, UTF-8 or
  // windows-1252; a renamed twin's path only as spelled) reaches as the
  // viewer finds pages, "" when none: callers
  // look the page up by the stored name, not by the spelling asked for.
  std::string PageEntry(const std::string& name) const;
  // Whether `entry` (any letter case, UTF-8 or windows-1252) is a page of
  // the book, as the viewer finds pages.
  bool HasPage(const std::string& entry) const { return !PageEntry(entry).empty(); }
};

// Lists the folder, noting what cannot be packed (colliding names, links
// leaving the folder, unreadable files) in `findings`.
SourceFolder ScanSourceFolder(const fs::path& root, const ScanOptions& options, Findings& findings);

// Removes a UTF-8 byte-order mark from the start of `text`; true when there was one.
bool StripByteOrderMark(std::string& text);

// The text of `_book/settings.ini` without a UTF-8 byte-order mark (noted as a
// warning), else the drafted settings, or "" when there are none.
std::string ReadSettingsText(const SourceFolder& folder, Findings& findings);

struct PageIndex;

// Every check of a source folder: settings, contents, home page, links and
// pictures in the pages of `index`.
void CheckSourceFolder(const SourceFolder& folder, const PageIndex& index, Findings& findings);

// Scans, reads and checks `src`, prints what was found (on stderr) and
// returns kOk, or kNotFound when there are errors. Counts the pages read on
// a terminal. `scanned` is told of the folder once it is listed, before
// its pages are read.
int CheckAndReport(const fs::path& src, const ScanOptions& options, SourceFolder& folder,
                   PageIndex& index, const std::function<void(const SourceFolder&)>& scanned = {});

// The files of `_book/` that become internal entries: file name -> entry name.
const std::map<std::string, std::string>& BookFileEntries();

// The largest source file read (an entry's limit).
std::uint64_t MaxSourceFileBytes();

// `reference`'s path part: without "#fragment" and "?query".
std::string PagePart(const std::string& reference);

}  // namespace ebook::tool
