#pragma once
// The page folder: in folder mode every page entry is written to a fresh
// private folder under the temporary folder, named "TMP" r1 "-" r2, and
// removed again at closing.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "container/BookImage.h"
#include "settings/ViewerTexts.h"

namespace ebook {

class InUseMark;

// The mark inside a page folder that says its run still lives. Its extension
// is the internal entries', so no page is ever written under its name.
inline constexpr char kPageFolderMark[] = "IN-USE.ORVC";

// What an extraction left out.
struct ExtractionReport {
  std::vector<std::string> unsafeNames;  // names that would lead out of the folder
  std::vector<std::string> unwritable;   // "NAME: reason" for pages the disk refused
};

// True for names of internal entries: the extension (from the last ".", none
// when a "\" or ":" follows it) is exactly ".ORVC".
bool IsInternalEntry(std::string_view name);

// True when `name`, taken as a relative path, stays inside the folder it is
// written to: not absolute, no ".." level, not empty, and every level a plain
// file name on this system (IsPlainFileName).
bool IsSafeEntryPath(std::string_view name);

// Writes every page entry of `image` below `folder` (which exists): internal
// entries and unsafe names are skipped, folder levels are made, entries that
// are missing or empty make no file. A name that is not UTF-8 (windows-1252)
// is written in its UTF-8 spelling, with a link by its own spelling where file
// names are bytes. A page the disk refuses (a name too long for the file
// system, say) or whose stored data is damaged is left out and reported; the
// others are still written.
ExtractionReport ExtractEntries(const BookImage& image, const std::filesystem::path& folder);

// Makes a new page folder (owner-only, never one that already exists) and
// marks it in use for as long as `inUse` lives. `folder` holds the folder's
// path with a trailing separator (the temporary folder's own) from the moment
// the folder exists, so a failure after it can still be cleaned up.
void CreatePageFolder(std::string& folder, std::unique_ptr<InUseMark>& inUse);

// CreatePageFolder, then the book extracted into the folder.
ExtractionReport ExtractPages(const BookImage& image, std::string& folder,
                              std::unique_ptr<InUseMark>& inUse);

// Removes the page folders under `temporary` whose runs have ended without
// removing them: only folders named as page folders that hold an unheld mark.
void RemoveAbandonedPageFolders(const std::filesystem::path& temporary);

// The one text that lists what an extraction left out ("" when nothing),
// under `heading` (the book's words, or the viewer's).
std::string ExtractionSummary(const ExtractionReport& report,
                              std::string_view heading = ViewerTexts().leftout);

// Creates under `folder` each folder level of the entry `name` that is missing;
// failures are ignored (the file write that follows reports them).
void MakeEntryFolders(std::string_view name, const std::filesystem::path& folder);

// Clears `list` and fills it with the pieces of `text` between occurrences of
// `separator`; empty pieces are kept when `keepEmpty`. A trailing separator
// yields no empty last piece.
void SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& list,
               bool keepEmpty);

// One file operation ("COPY", "DELETE", "MOVE", "RENAME", any letter case) on
// the folder `source`. False when `source` is not an existing folder (a link
// to one does not count), when the word is unknown, or on any failure. Never
// throws; a deletion never follows links out of the folder.
bool FileOperation(std::string_view operation, const std::filesystem::path& source,
                   const std::filesystem::path& destination);

// Silent deletion of the folder `path` and everything in it.
bool DeleteFolder(const std::filesystem::path& path);

}  // namespace ebook
