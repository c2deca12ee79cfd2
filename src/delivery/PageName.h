#pragma once
// The page-name rule: which entry an address reaches. Both delivery modes,
// the current page text, the contents selection and the start address use it,
// so a link finds the same page whichever way it was made.
//
// The engine hands addresses over percent-encoded (non-ASCII bytes as UTF-8,
// and some reserved characters) and with their "?query" and "#fragment".
// Entry names are 8-bit: books made on Western Windows spell them in
// windows-1252, newer ones in UTF-8. So a page name is the address path
// decoded back to bytes, and the lookup tries the other spelling too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextEncoding.h"

namespace ebook {

class BookImage;

// The page name in the path part of an address (what follows the location
// prefix): without "?query" and "#fragment", every percent escape decoded to
// its byte, "\" read as "/".
std::string PageNameFromPath(std::string_view path);

// The fragment of an address (after the first "#"), percent escapes
// decoded; "" when it has none.
std::string AddressFragment(std::string_view address);

// The names to look `name` up by, in order: the name itself, then its
// spelling in the other encoding when there is one (UTF-8 <-> windows-1252).
std::vector<std::string> PageNameSpellings(std::string_view name);

// The stored spelling of the entry `name` reaches (any spelling, any letter
// case of the folding table in common/LetterCase), nullopt when none does.
std::optional<std::string> FindPageEntry(const BookImage& image, std::string_view name);

// The content of the entry `name` reaches (any spelling, any letter case of
// the folding table in common/LetterCase); false when none does. `storedName`, when given, is set
// to the spelling found. Damaged data raises InflateError.
bool GetPageEntry(const BookImage& image, std::string_view name, std::string& content,
                  std::string* storedName = nullptr);

// How page names are compared (contents selection, Home): by their UTF-8
// spelling, so the windows-1252 and the UTF-8 spelling of a name are equal.
// Letter case is left as it is.
std::string PageNameKey(std::string_view name);

}  // namespace ebook
