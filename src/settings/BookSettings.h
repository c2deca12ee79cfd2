#pragma once
// The book settings: every value the viewer reads from the settings entry
// "XSE1.ORVC", with its default. Read once at start, read-only afterwards.
//
// The DATA switch string: one character per switch, at the offsets that
// DataSwitch names. A switch at or beyond the end of the string is absent and
// equals no character. The switches are read only through the named accessors
// below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "container/EntryNames.h"
#include "settings/DataSwitch.h"
#include "settings/ViewerTexts.h"

namespace ebook {

class BookImage;

inline constexpr char kDefaultTitle[] = "ORVELA eBook";

struct BookSettings {
  // [cSettings]
  std::string data;  // "DATA": the switch string
  std::string home;  // "home": the first page's name
  // [cNav] "interval": seconds between automatic steps; read only with
  // auto-advance on, else 0.
  std::int32_t interval = 0;
  // [cEve]
  std::string startMessage;  // "start"
  std::string closeMessage;  // "close"
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool bookmark = false;
  // "keepwindow": the window's last place and size beat width and height.
  bool keepWindow = false;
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
  std::string toolbarBackColour;
  std::string toolbarTextColour;
  std::int32_t buttonHeight = 45;
  std::int32_t buttonWidth = 48;
  std::array<std::string, 10> buttonLabels;  // "BL1" to "BL10"
  // [search] "1" to "5"
  std::array<std::string, 5> searchTexts{"Search current page:", "Search this page",
                                         "Search all pages for:", "Search results:", "Close"};
  // [PFiles]
  bool contentsEnabled = false;
  bool contentsOpenAtStart = false;
  // [cText]
  ViewerTexts texts;

  // Toolbar button `number` (1 to 10, as in "BL<number>" and "B<number>.ORVC")
  // is shown; any other number is not.
  bool ToolbarButtonOn(int number) const {
    return number >= 1 && number <= 10 && Switch(ToolbarButtonSwitch(number), '1');
  }
  // The browser pane swallows context menus, double clicks and Ctrl keys.
  bool InputFilterOn() const { return Switch(DataSwitch::InputFilter, '1'); }
  // The toolbar logo: the book's own picture "LOGO.ORVC" (stretched to its
  // place or not), or none at all; otherwise the built-in one.
  bool BookLogo() const { return Switch(DataSwitch::Logo, '1'); }
  bool BookLogoStretched() const { return BookLogo() && StretchesLogo(); }
  // The stretch switch alone, whether or not there is a book logo to stretch.
  bool StretchesLogo() const { return Switch(DataSwitch::LogoStretched, '1'); }
  bool LogoHidden() const { return Switch(DataSwitch::Logo, '2'); }
  // Pages are extracted to a folder instead of served by the book scheme.
  bool FolderMode() const { return Switch(DataSwitch::FolderMode, '1'); }
  bool ToolbarHidden() const { return Switch(DataSwitch::ToolbarHidden, '1'); }
  // Back and Next step through the contents in reading order...
  bool ContentsOrder() const { return Switch(DataSwitch::Paging, '1'); }
  // ...or follow the pane's history (any other value: neither).
  bool HistoryPaging() const { return Switch(DataSwitch::Paging, '0'); }
  bool AutoAdvance() const { return Switch(DataSwitch::AutoAdvance, '1'); }

  enum class Frame { Default, Borderless, Fixed, Sizeable, ToolWindow, SizeableToolWindow };
  Frame FrameKind() const;
  // Only for Fixed and Sizeable frames; the others start centred.
  enum class StartState { SystemPlaced, Centred, Minimised, Maximised };
  StartState WindowStartState() const;
  // Title bar boxes of Fixed and Sizeable frames.
  bool MinimiseBox() const { return !Switch(DataSwitch::MinimiseBox, '0'); }
  bool MaximiseBox() const { return !Switch(DataSwitch::MaximiseBox, '0'); }
  bool SystemMenu() const { return !Switch(DataSwitch::SystemMenu, '0'); }
  bool ToolbarAtBottom() const { return Switch(DataSwitch::ToolbarAtBottom, '1'); }

  // The auto-advance timer period: interval x 1000 ms. 0 (no automatic step)
  // when auto-advance is off or the interval is 0 or negative; capped at
  // INT32_MAX when the milliseconds do not fit in 32 bits.
  std::int32_t TimerPeriodMs() const;

 private:
  friend struct BookSettingsSwitches;  // the settings tests
  // The switch's character, or '\0' when absent.
  char SwitchAt(DataSwitch which) const;
  // Whether the switch is present and equals c.
  bool Switch(DataSwitch which, char c) const { return c != '\0' && SwitchAt(which) == c; }
};

// Reads the settings from a settings text (the inflated entry).
BookSettings ReadBookSettings(std::string_view settingsText);
struct SettingsKey {
  std::string section, key;
};
// Every section and key the viewer reads, in reading order (names as the
// viewer spells them; the settings text may use any letter case).
std::vector<SettingsKey> BookSettingsKeys();

// Every value ReadBookSettings(settingsText) reads, as it reads it: one
// "SECTION.KEY=VALUE" line per key in reading order, numbers in digits and
// yes-or-no values as 1 or 0.
std::vector<std::string> ReadSettingsLines(std::string_view settingsText);

// Reads the settings entry of `image`; an absent entry gives the defaults. A
// damaged entry raises InflateError.
BookSettings ReadBookSettings(const BookImage& image);

}  // namespace ebook
