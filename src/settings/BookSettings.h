#pragma once
// The book settings: every value the viewer reads from the settings entry
// "XSE1.ORVC", with its default. Read once at start, read-only afterwards.
//
// The DATA switch string: switch N is the byte at offset N (from 0). A switch
// at or beyond the end of the string is absent and equals no character.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "container/EntryNames.h"

namespace ebook {

class BookImage;

inline constexpr char kDefaultTitle[] = "ORVELA eBook";

struct BookSettings {
  // [cSettings]
  std::string data;  // "DATA": the switch string
  std::string home;  // "home": the first page's name
  // [cNav] "interval": seconds between automatic steps; read only when
  // switch 26 is '1', else 0.
  std::int32_t interval = 0;
  // [cEve]
  std::string startMessage;  // "start"
  std::string closeMessage;  // "close"
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool bookmark = false;
  // [cInfo]; the title is trimmed, empty means the book has no title.
  std::string title = kDefaultTitle;
  std::string number;  // "enumber"
  std::string author;
  std::string email;
  std::string web;
  std::string about;
  // [cTool]; the colours are colour texts (see ColourText.h), converted where
  // they are applied.
  std::string logoURL;
  std::string bgColor;
  std::string txColor;
  std::int32_t buttonHeight = 45;
  std::int32_t buttonWidth = 48;
  std::array<std::string, 10> buttonLabels;  // "BL1" to "BL10"
  // [search] "1" to "5"
  std::array<std::string, 5> searchTexts{"Search current page:", "Search this page",
                                         "Search all pages for:", "Search results:", "Close"};
  // [PFiles]
  bool useTOC = false;
  bool useTOCauto = false;

  // Switch n, or '\0' when absent.
  char SwitchAt(int n) const;
  // Whether switch n is present and equals c.
  bool Switch(int n, char c) const { return c != '\0' && SwitchAt(n) == c; }

  bool FolderMode() const { return Switch(17, '1'); }
  bool ContentsOrder() const { return Switch(19, '1'); }
  bool AutoAdvance() const { return Switch(26, '1'); }

  // The auto-advance timer period: interval x 1000 ms. 0 (no automatic step)
  // when auto-advance is off or the interval is 0 or negative; capped at
  // INT32_MAX when the milliseconds do not fit in 32 bits.
  std::int32_t TimerPeriodMs() const;
};

// Reads the settings from a settings text (the inflated entry).
BookSettings ReadBookSettings(std::string_view settingsText);
// Reads the settings entry of `image`; an absent entry gives the defaults. A
// damaged entry raises InflateError.
BookSettings ReadBookSettings(const BookImage& image);

}  // namespace ebook
