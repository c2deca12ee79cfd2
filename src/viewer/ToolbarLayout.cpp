#include "viewer/ToolbarLayout.h"

#include <algorithm>

#include "settings/BookSettings.h"

namespace ebook {

// Number and index differ: picture 5 is the stop button at index 2.
int ToolbarButtonByPicture(int pictureNumber) {
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    if (kToolbarButtons[i].number == pictureNumber) return static_cast<int>(i);
  }
  return -1;
}

std::size_t ToolbarButtonIndex(ToolbarCommand command) {
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    if (kToolbarButtons[i].command == command) return i;
  }
  return 0;  // every command has a button
}

std::string_view ToolbarCommandName(ToolbarCommand command) {
  switch (command) {
    case ToolbarCommand::Back:
      return "Back";
    case ToolbarCommand::Next:
      return "Next";
    case ToolbarCommand::Reload:
      return "Reload";
    case ToolbarCommand::Home:
      return "Home";
    case ToolbarCommand::Stop:
      return "Stop";
    case ToolbarCommand::Search:
      return "Search";
    case ToolbarCommand::Print:
      return "Print";
    case ToolbarCommand::About:
      return "About";
    case ToolbarCommand::Exit:
      return "Exit";
    case ToolbarCommand::Contents:
      break;
  }
  return "Contents";
}

ToolbarLayout LayOutToolbar(const BookSettings& settings, std::int32_t width, std::int32_t height) {
  ToolbarLayout layout;
  if (settings.ToolbarHidden()) {
    layout.hidden = true;
    return layout;
  }
  const int w = std::clamp<std::int32_t>(width, 0, kMaxButtonExtent);
  const int h = std::clamp<std::int32_t>(height, 0, kMaxButtonExtent);
  layout.stripHeight = h + 6;

  int x = 0;
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    ButtonPlacement& b = layout.buttons[i];
    b.width = w;
    b.height = h;
    b.top = 1;
    if (settings.ToolbarButtonOn(kToolbarButtons[i].number)) {
      b.shown = true;
      b.left = x;
      // Only shown buttons advance x: with w = 24 they stand at 0, 25, 50.
      x += w + 1;
    }
  }

  // A book logo takes precedence over the switch that hides the logo.
  if (settings.BookLogo()) {
    layout.logo = settings.BookLogoStretched() ? LogoMode::BookLogoStretched : LogoMode::BookLogo;
  } else if (settings.LogoHidden()) {
    layout.logo = LogoMode::Hidden;
  }
  return layout;
}

}  // namespace ebook
