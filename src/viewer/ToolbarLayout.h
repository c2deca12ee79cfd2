#pragma once
// Where the toolbar's buttons and logo go, worked out from the DATA switches
// and the button size; the window applies it to its controls.
//
// Buttons stand side by side from the left edge in placing order, each shown
// one taking w + 1 pixels, 1 pixel below the top of a strip h + 6 pixels high.
// Hidden buttons take no room. The settings may hide the whole strip.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "container/EntryNames.h"

namespace ebook {

struct BookSettings;

enum class ToolbarCommand { Back, Next, Reload, Home, Stop, Search, Print, About, Exit, Contents };

struct ToolbarButtonSpec {
  ToolbarCommand command;
  // The book's number of the button (1 to 10): its caption "BL<number>", its
  // picture "B<number>.ORVC" and its switch in the settings.
  int number;
  std::string_view name;  // the control's window name
};

// The ten buttons in placing order.
inline constexpr std::array<ToolbarButtonSpec, 10> kToolbarButtons{{
    {ToolbarCommand::Back, 1, "back"},
    {ToolbarCommand::Next, 2, "next"},
    {ToolbarCommand::Stop, 5, "stop"},
    {ToolbarCommand::Reload, 3, "reload"},
    {ToolbarCommand::Home, 4, "home"},
    {ToolbarCommand::Contents, 10, "contents"},
    {ToolbarCommand::Search, 6, "search"},
    {ToolbarCommand::Print, 7, "print"},
    {ToolbarCommand::About, 8, "about"},
    {ToolbarCommand::Exit, 9, "exit"},
}};

// The placing-order index of the button for `command`.
std::size_t ToolbarButtonIndex(ToolbarCommand command);

// The command's name in words ("Back", "Contents"): what names a button the
// book gives no caption.
std::string_view ToolbarCommandName(ToolbarCommand command);

inline constexpr int kLogoWidth = 48;

// The placing-order index of the button whose picture entry is
// "B<pictureNumber>.ORVC" (pictures are loaded in that numbering, 1 to 10), or
// -1 for a number outside 1 to 10.
int ToolbarButtonByPicture(int pictureNumber);

enum class LogoMode {
  BuiltIn,
  BookLogo,  // picture from "LOGO.ORVC"
  BookLogoStretched,
  Hidden,
};

struct ButtonPlacement {
  bool shown = false;
  int left = 0;
  int top = 1;
  int width = 0;
  int height = 0;
};

struct ToolbarLayout {
  bool hidden = false;                      // no strip, nothing else applies
  int stripHeight = 0;                      // h + 6 (with the built-in logo shown)
  std::array<ButtonPlacement, 10> buttons;  // in placing order, as kToolbarButtons
  LogoMode logo = LogoMode::BuiltIn;
};

// Sizes are clamped to 0..kMaxButtonExtent so that no placement overflows and
// no control gets a negative size.
inline constexpr int kMaxButtonExtent = 32767;

ToolbarLayout LayOutToolbar(const BookSettings& settings, std::int32_t width, std::int32_t height);

}  // namespace ebook
