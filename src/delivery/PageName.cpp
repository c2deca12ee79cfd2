/*
 * Turns an address path into a page name and finds the stored entry it reaches. FindPageEntry
 * tries the name's own bytes, then its other encoding, then a case-folded scan of the entries;
 * GetPageEntry reads the content under the spelling found.
 */
#include "delivery/PageName.h"

#include <algorithm>

#include "common/LetterCase.h"
#include "common/PercentDecode.h"
#include "container/BookImage.h"

namespace ebook {

namespace {

bool IsAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string PageNameFromPath(std::string_view path) {
  // The cut comes before decoding, so an escaped "#" stays in the name: "a%23b.htm#top" gives
  // "a#b.htm".
  std::string name = PercentDecode(path.substr(0, path.find_first_of("?#")));
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

std::string AddressFragment(std::string_view address) {
  const std::size_t hash = address.find('#');
  return hash == std::string_view::npos ? std::string() : PercentDecode(address.substr(hash + 1));
}

std::vector<std::string> PageNameSpellings(std::string_view name) {
  std::vector<std::string> spellings{std::string(name)};
  if (IsAscii(name)) return spellings;
  if (IsValidUtf8(name)) {
    if (std::optional<std::string> narrow = Utf8ToWindows1252(name))
      spellings.push_back(std::move(*narrow));
  } else {
    spellings.push_back(Windows1252ToUtf8(name));
  }
  return spellings;
}

std::optional<std::string> FindPageEntry(const BookImage& image, std::string_view name) {
  for (std::string& spelling : PageNameSpellings(name))
    if (image.LocateStored(spelling)) return std::move(spelling);
  if (IsAscii(name)) return std::nullopt;  // the container's own lookup ignores ASCII case already
  // A name that differs from the stored one in the case of a non-ASCII
  // letter: the first entry in container order whose name folds the same.
  const std::string key = FoldedNameKey(name);
  for (std::string& stored : image.EntryNames())
    if (FoldedNameKey(stored) == key && image.LocateStored(stored)) return std::move(stored);
  return std::nullopt;
}

bool GetPageEntry(const BookImage& image, std::string_view name, std::string& content,
                  std::string* storedName) {
  const std::optional<std::string> found = FindPageEntry(image, name);
  // On failure `storedName` keeps the caller's value, as it is set only after the read succeeds.
  if (!found || !image.GetEntry(*found, content)) return false;
  if (storedName) *storedName = *found;
  return true;
}

std::string PageNameKey(std::string_view name) {
  // The bytes E9 and C3 A9 both spell "é" and give the same key, C3 A9.
  return IsValidUtf8(name) ? std::string(name) : Windows1252ToUtf8(name);
}

}  // namespace ebook
