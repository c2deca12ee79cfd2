// ebook-tool contents SRC: a first contents outline for a source folder (see
// ContentsDraft.h); ebook-tool init SRC: first settings and contents.

#include <cstdio>
#include <exception>

#include "BookDrafts.h"
#include "ContentsDraft.h"
#include "IndexDraft.h"
#include "PageIndex.h"
#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "settings/BookSettings.h"

namespace ebook::tool {

namespace {

// A missing path and a plain file both give false with the message already printed, so a caller
// only has to return its status.
bool OpenFolder(const fs::path& src) {
  if (fs::is_directory(src)) return true;
  Fail("cannot open source folder " + Utf8Of(src));
  return false;
}

// An empty name from the scan falls back to "_book", so messages and writes name the same folder
// whether or not the source has one yet.
std::string BookFolderOf(const SourceFolder& folder) {
  return folder.bookFolder.empty() ? "_book" : folder.bookFolder;
}

}  // namespace

int CmdContents(const Args& args) {
  constexpr char kSynopsis[] = "contents SRC [--stdout]";
  // The option is accepted only after the folder: "SRC --stdout" passes, while "--stdout SRC" has
  // SRC as its second argument and gets the usage text.
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--stdout"))
    return Usage(kSynopsis);
  const bool toStdout = args.size() == 2;
  const fs::path src = PathFromUtf8(args[0]);
  if (!OpenFolder(src)) return kNoInput;
  try {
    Findings ignored;  // check reports these
    const SourceFolder folder = ScanSourceFolder(src, {}, ignored);
    // An existing outline stops the run before any settings or pages are read. With --stdout
    // nothing is written to the folder, so the test is skipped.
    if (!toStdout && folder.bookFiles.count("contents.txt")) {
      Fail(folder.bookFiles.at("contents.txt").relative +
           " exists already; delete it first, or see a proposal with --stdout");
      return kNotFound;
    }
    const BookSettings settings = ReadBookSettings(ReadSettingsText(folder, ignored));
    const std::string home = HomePage(folder, settings.home);
    if (home.empty()) {
      Fail(Utf8Of(src) + " holds no HTML page");
      return kNotFound;
    }
    const ContentsDraft draft = DraftContents(folder, ReadPageIndex(folder), home);
    // Only the outline goes to standard output and the function returns before the report, so
    // redirected output holds exactly the draft's bytes.
    if (toStdout) {
      std::fwrite(draft.outline.data(), 1, draft.outline.size(), stdout);
      return kOk;
    }
    WriteFileBelow(src, BookFolderOf(folder) + "/contents.txt", draft.outline);
    std::fprintf(stderr, "wrote %s: %s in the order of %s, %zu that no link reaches\n",
                 Utf8Of(src / PathFromUtf8(BookFolderOf(folder)) / "contents.txt").c_str(),
                 Counted(draft.listed, "page", "pages").c_str(), draft.source.c_str(),
                 draft.unreached);
    // The scan predates the write above, which adds only contents.txt, so its answer about
    // settings.ini still holds.
    if (!folder.bookFiles.count("settings.ini"))
      std::fprintf(stderr, "there is no settings.ini yet: 'ebook-tool init' drafts one\n");
    else if (!settings.contentsEnabled)
      std::fprintf(stderr, "set UseTOC=1 in [PFiles] of %s to show the contents\n",
                   folder.bookFiles.at("settings.ini").relative.c_str());
    return kOk;
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
}

int CmdInit(const Args& args) {
  if (args.size() != 1) return Usage("init SRC");
  const fs::path src = PathFromUtf8(args[0]);
  if (!OpenFolder(src)) return kNoInput;
  try {
    Findings ignored;
    const SourceFolder folder = ScanSourceFolder(src, {}, ignored);
    // One reading of the pages serves both the settings and contents drafts and the keyword index
    // further down.
    const PageIndex pages = ReadPageIndex(folder);
    const BookDrafts drafts = DraftMissing(folder, pages);
    if (drafts.settings.empty() && drafts.contents.empty()) {
      // Two or more book files, or a settings.ini alone, choose the first message; no book files,
      // or a lone contents.txt, choose the second.
      Fail(folder.bookFiles.size() >= 2 || folder.bookFiles.count("settings.ini")
               ? BookFolderOf(folder) + "/ has its settings.ini and contents.txt already"
               : Utf8Of(src) + " holds no HTML page");
      return kNotFound;
    }
    const std::string book = BookFolderOf(folder);
    // The drafts are independent: an empty one writes nothing, so a run may add just one of the
    // two files.
    if (!drafts.settings.empty()) WriteFileBelow(src, book + "/settings.ini", drafts.settings);
    if (!drafts.contents.empty()) WriteFileBelow(src, book + "/contents.txt", drafts.contents);
    // Notes are printed after both writes, so an exception from either reports no file as written.
    for (const std::string& note : drafts.notes)
      std::fprintf(stderr, "wrote %s/%s\n", book.c_str(), note.c_str());
    // Reached only when settings or contents were drafted, since the return above ends the run
    // otherwise. An index.txt found by the scan is left alone, and an empty draft creates no file.
    if (const IndexDraft index = DraftKeywordIndex(folder, pages);
        !folder.bookFiles.count("index.txt") && !index.text.empty()) {
      WriteFileBelow(src, book + "/index.txt", index.text);
      std::fprintf(stderr, "wrote %s/%s\n", book.c_str(), index.note.c_str());
    }
    return kOk;
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
}

}  // namespace ebook::tool
