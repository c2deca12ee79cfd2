// The page-name rule, content typing and the bookmark file's INI edits on
// arbitrary bytes: no crash, and the properties the viewer relies on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "delivery/PageMime.h"
#include "delivery/PageName.h"
#include "navigation/BookmarkIni.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr std::string_view kGroup = "/Software/ORVELA eBook/Book1";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string name = ebook::PageNameFromPath(input);
  Check(name.size() <= input.size());
  Check(name.find_first_of("\\") == std::string::npos);
  const auto spellings = ebook::PageNameSpellings(name);
  Check(!spellings.empty() && spellings.front() == name);
  // The other spelling is the name's own conversion. Its key is the name's
  // unless those windows-1252 bytes happen to be valid UTF-8 themselves
  // ("\xD2\x9C" is both "Ò" + "œ" and U+049C): then the bytes read as UTF-8.
  for (std::size_t i = 1; i < spellings.size(); ++i) {
    const std::string& other = spellings[i];
    Check(ebook::Windows1252ToUtf8(other) == name || ebook::Windows1252ToUtf8(name) == other);
    if (!ebook::IsValidUtf8(other) || !ebook::IsValidUtf8(name))
      Check(ebook::PageNameKey(other) == ebook::PageNameKey(name));
  }
  if (ebook::IsValidUtf8(input)) {
    if (const auto narrow = ebook::Utf8ToWindows1252(input))
      Check(ebook::Windows1252ToUtf8(*narrow) == input);
  }
  Check(ebook::IsValidUtf8(ebook::Windows1252ToUtf8(input)));
  Check(!ebook::MimeTypeForContent(name, input).empty());

  // The first line is a value to store, the rest the file it goes into.
  const std::size_t cut = input.find('\n');
  const std::string_view value = input.substr(0, cut);
  const std::string_view text = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  const std::string saved = ebook::WriteIniValue(text, kGroup, "bookmark", value);
  Check(ebook::ReadIniValue(saved, kGroup, "bookmark") == std::string(value));
  // Every other book's value stays as it was.
  for (std::string_view other : {"/Software/ORVELA eBook/Other", "Software/ORVELA eBook/Book2"})
    Check(ebook::ReadIniValue(saved, other, "bookmark") ==
          ebook::ReadIniValue(text, other, "bookmark"));
  return 0;
}
