// ebook-tool check SRC: every problem of a book's source folder at once.

#include <cstdio>
#include <exception>

#include "BookDrafts.h"
#include "IndexDraft.h"
#include "PageIndex.h"
#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/Counted.h"
#include "common/Utf8Path.h"

namespace ebook::tool {

int CheckAndReport(const fs::path& src, const ScanOptions& options, SourceFolder& folder,
                   PageIndex& index) {
  Findings findings;
  folder = ScanSourceFolder(src, options, findings);
  {
    TerminalProgress progress("checking", "pages");
    index =
        ReadPageIndex(folder, [&](std::size_t done, std::size_t total) { progress(done, total); });
  }
  if (options.draftMissing) {
    const BookDrafts drafts = DraftMissing(folder, index);
    folder.draftSettings = drafts.settings;
    folder.draftContents = drafts.contents;
    std::vector<std::string> notes = drafts.notes;
    if (!folder.bookFiles.count("index.txt")) {
      IndexDraft keywords = DraftKeywordIndex(folder, index);
      folder.draftIndex = std::move(keywords.text);
      if (!keywords.note.empty()) notes.push_back(keywords.note);
    }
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
