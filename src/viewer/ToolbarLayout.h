#pragma once
// Where the toolbar's buttons and logo go, worked out from the DATA switches
// and the button size; the window applies it to its controls.
//
// Buttons stand side by side from the left edge in placing order, each shown
// one taking w + 1 pixels, 1 pixel below the top of a strip h + 6 pixels high.
// Hidden buttons take no room. Switch 18 '1' hides the whole strip.

#include <array>
#include <cstdint>
#include <string_view>

#include "container/EntryNames.h"

namespace ebook {

struct BookSettings;

enum class ToolbarCommand { Back, Next, Stop, Reload, Home, Content, Search, Print, About, Exit };

struct ToolbarButtonSpec {
  ToolbarCommand command;
  int switchIndex;    // shown when this DATA switch is '1'
  int labelIndex;     // index into BookSettings::buttonLabels ("BL<index+1>")
  int pictureNumber;  // picture entry "B<pictureNumber>.ORVC"
  std::string_view pictureEntry;
  std::string_view designedName;  // the control's designed name
};

// The ten buttons in placing order.
inline constexpr std::array<ToolbarButtonSpec, 10> kToolbarButtons{{
    {ToolbarCommand::Back, 0, 0, 1, "B1.ORVC", "SpeedButton1"},
    {ToolbarCommand::Next, 1, 1, 2, "B2.ORVC", "SpeedButton2"},
    {ToolbarCommand::Stop, 4, 4, 5, "B5.ORVC", "SpeedButton5"},
    {ToolbarCommand::Reload, 2, 2, 3, "B3.ORVC", "SpeedButton3"},
    {ToolbarCommand::Home, 3, 3, 4, "B4.ORVC", "SpeedButton4"},
    {ToolbarCommand::Content, 9, 9, 10, "B10.ORVC", "SpeedButton12"},
    {ToolbarCommand::Search, 5, 5, 6, "B6.ORVC", "SpeedButton6"},
    {ToolbarCommand::Print, 6, 6, 7, "B7.ORVC", "SpeedButton7"},
    {ToolbarCommand::About, 7, 7, 8, "B8.ORVC", "SpeedButton8"},
    {ToolbarCommand::Exit, 8, 8, 9, "B9.ORVC", "SpeedButton9"},
}};

inline constexpr int kDesignedLogoWidth = 48;

// The placing-order index of the button whose picture entry is
// "B<pictureNumber>.ORVC" (pictures are loaded in that numbering, 1 to 10), or
// -1 for a number outside 1 to 10.
int ToolbarButtonByPicture(int pictureNumber);

enum class LogoMode {
  BuiltIn,            // switch 15 anything but '1' or '2'
  BookLogo,           // switch 15 '1': picture from "LOGO.ORVC"
  BookLogoStretched,  // switch 15 '1' and switch 16 '1'
  Hidden,             // switch 15 '2'
};

struct ButtonPlacement {
  bool shown = false;
  int left = 0;
  int top = 1;
  int width = 0;
  int height = 0;
};

struct ToolbarLayout {
  bool hidden = false;                      // switch 18 '1': no strip, nothing else applies
  int stripHeight = 0;                      // h + 6 (with the built-in logo shown)
  std::array<ButtonPlacement, 10> buttons;  // in placing order, as kToolbarButtons
  LogoMode logo = LogoMode::BuiltIn;
};

// Sizes are clamped to 0..kMaxButtonExtent so that no placement overflows and
// no control gets a negative size.
inline constexpr int kMaxButtonExtent = 32767;

ToolbarLayout LayOutToolbar(const BookSettings& settings, std::int32_t width, std::int32_t height);

}  // namespace ebook
