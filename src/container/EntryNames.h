#pragma once
// The names of the internal entries: the book's own data beside its pages.
// Every internal name ends in kInternalExtension.

#include <cstddef>
#include <string>
#include <string_view>

namespace ebook {

inline constexpr char kInternalExtension[] = ".ORVC";

inline constexpr char kSettingsEntry[] = "XSE1.ORVC";       // settings, INI text
inline constexpr char kContentsEntry[] = "XTOC.ORVC";       // contents stream
inline constexpr char kSplashPictureEntry[] = "XSE0.ORVC";  // splash bitmap
inline constexpr char kSplashTimeEntry[] = "XSEI.ORVC";     // splash seconds
inline constexpr char kLogoEntry[] = "LOGO.ORVC";           // toolbar logo bitmap
inline constexpr char kIndexEntry[] = "XIDX.ORVC";          // keyword index, UTF-8 text
inline constexpr char kSearchIndexEntry[] = "XFTS.ORVC";    // search index head (SearchIndex.h)
inline constexpr int kButtonPictureCount = 10;

// The picture of toolbar button `number` (1 to kButtonPictureCount): "B1.ORVC"
// to "B10.ORVC".
inline std::string ButtonPictureEntry(int number) {
  std::string name(1, 'B');
  name += std::to_string(number);
  name += kInternalExtension;
  return name;
}

// Shard `number` (from 0) of the search index: "XFTS0.ORVC", "XFTS1.ORVC"...
inline std::string SearchIndexShardEntry(std::size_t number) {
  return "XFTS" + std::to_string(number) + kInternalExtension;
}

// Whether `name` is an entry of the search index, which pack makes from the
// pages.
inline bool IsSearchIndexEntry(std::string_view name) {
  if (name == kSearchIndexEntry) return true;
  if (!name.starts_with("XFTS") || !name.ends_with(kInternalExtension)) return false;
  const std::string_view number = name.substr(4, name.size() - 4 - 5);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace ebook
