// ebook-tool check SRC: every problem of a book's source folder at once.

#include <cstdio>
#include <exception>
#include <future>

#include "BookDrafts.h"
#include "IndexDraft.h"
#include "PageIndex.h"
#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/Counted.h"
#include "common/Utf8Path.h"

namespace ebook::tool {

int CheckAndReport(const fs::path& src, const ScanOptions& options, SourceFolder& folder,
                   PageIndex& index, const std::function<void(const SourceFolder&)>& scanned) {
  Findings findings;
  folder = ScanSourceFolder(src, options, findings);
  if (scanned) scanned(folder);
  {
    TerminalProgress progress("checking", "pages");
    // The home page's lists, which the contents draft starts from, are read beside the pages.
    index = ReadPageIndex(
        folder, [&](std::size_t done, std::size_t total) { progress(done, total); },
        options.draftMissing ? DraftHome(folder) : std::string());
  }
  if (options.draftMissing) {
    // The keyword index is drafted beside the settings and contents: each
    // reads only the folder and its pages, which stay as they are until both are done.
    std::future<IndexDraft> keywords;
    if (!folder.bookFiles.count("index.txt"))
      keywords = std::async(std::launch::async, [&] { return DraftKeywordIndex(folder, index); });
    const BookDrafts drafts = DraftMissing(folder, index);
    std::vector<std::string> notes = drafts.notes;
    if (keywords.valid()) {
      IndexDraft drafted = keywords.get();
      folder.draftIndex = std::move(drafted.text);
      if (!drafted.note.empty()) notes.push_back(drafted.note);
    }
    folder.draftSettings = drafts.settings;
    folder.draftContents = drafts.contents;
    for (const std::string& note : notes) {
      const std::size_t colon = note.find(": ");
      if (options.draftsAsNotes)
        findings.Note(
            (folder.bookFolder.empty() ? "_book" : folder.bookFolder) + "/" + note.substr(0, colon),
            0, "missing; pack drafts it: " + note.substr(colon + 2));
      else
        std::fprintf(stderr, "drafted %s\n", note.c_str());
    }
  }
  CheckSourceFolder(folder, index, findings);
  findings.Print();
  if (findings.errors() + findings.warnings() > 0)
    std::fprintf(stderr, "%s, %s\n", Counted(findings.errors(), "error", "errors").c_str(),
                 Counted(findings.warnings(), "warning", "warnings").c_str());
  return findings.errors() > 0 ? kNotFound : kOk;
}

int CmdCheck(const Args& args) {
  if (args.size() != 1) return Usage("check SRC");
  const fs::path src = PathFromUtf8(args[0]);
  if (!fs::is_directory(src)) {
    Fail("cannot open source folder " + Utf8Of(src));
    return kNoInput;
  }
  SourceFolder folder;
  PageIndex index;
  try {
    // What pack would draft is no fault of the folder.
    ScanOptions options;
    options.draftMissing = options.draftsAsNotes = true;
    return CheckAndReport(src, options, folder, index);
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
}

}  // namespace ebook::tool
