#pragma once
// The parts of a source folder's check, one file each.

#include <string>
#include <string_view>

#include "SourceFolder.h"

namespace ebook {
struct BookSettings;
}

namespace ebook::tool {

// `name` in the book folder, as the author spells the folder.
std::string BookPath(const SourceFolder& f, const char* name);

// Checks the settings `text` (from `_book/settings.ini` or drafted) and
// reads them into `settings`.
void CheckSettings(const SourceFolder& f, const std::string& text, BookSettings& settings,
                   Findings& out);

struct PageIndex;

// Why the command link `reference` does nothing (an unknown word), or "".
std::string CommandProblem(std::string_view reference);
// Why "#fragment" finds nothing in the page `entry` (with the nearest
// anchor), or "" when it does or the page cannot tell.
std::string AnchorProblem(const SourceFolder& f, const PageIndex& index, const std::string& entry,
                          std::string_view fragment);
// The splash time and the pictures of `_book/`.
void CheckBookFiles(const SourceFolder& f, Findings& out);
// "; did you mean PAGE?" naming the page of the book nearest to the missing
// `target` in its folder, or "".
std::string NearestPageHint(const SourceFolder& f, const std::string& target);
// Unknown commands and missing anchors of the pages' links (warnings).
void CheckLinkTargets(const SourceFolder& f, const PageIndex& index, Findings& out);

}  // namespace ebook::tool
