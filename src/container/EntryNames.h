#pragma once
// The names of the internal entries: the book's own data beside its pages.
// Every internal name ends in kInternalExtension.

#include <string>

namespace ebook {

inline constexpr char kInternalExtension[] = ".ORVC";

inline constexpr char kSettingsEntry[] = "XSE1.ORVC";       // settings, INI text
inline constexpr char kContentsEntry[] = "XTOC.ORVC";       // contents stream
inline constexpr char kSplashPictureEntry[] = "XSE0.ORVC";  // splash bitmap
inline constexpr char kSplashTimeEntry[] = "XSEI.ORVC";     // splash seconds
inline constexpr char kLogoEntry[] = "LOGO.ORVC";           // toolbar logo bitmap
inline constexpr char kIndexEntry[] = "XIDX.ORVC";          // keyword index, UTF-8 text
inline constexpr char kSearchIndexEntry[] = "XFTS.ORVC";    // search's page filter (SearchIndex.h)
inline constexpr int kButtonPictureCount = 10;

// The picture of toolbar button `number` (1 to kButtonPictureCount): "B1.ORVC"
// to "B10.ORVC".
inline std::string ButtonPictureEntry(int number) {
  std::string name(1, 'B');
  name += std::to_string(number);
  name += kInternalExtension;
  return name;
}

}  // namespace ebook
