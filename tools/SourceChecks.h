#pragma once
// The parts of a source folder's check, one file each.

#include <string>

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

// Checks the keyword index, the author's or the drafted one (IndexCheck.cpp).
void CheckKeywordIndex(const SourceFolder& f, Findings& out);

}  // namespace ebook::tool
