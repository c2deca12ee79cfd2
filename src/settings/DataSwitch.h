#pragma once
// The switches of the settings' DATA string, by name. A switch's value is its
// offset in the string (the first character is offset 0); offsets not named
// here mean nothing. Only the settings read them (through BookSettings' named
// accessors); the tests build DATA strings from them.

#include <cstddef>

namespace ebook {

enum class DataSwitch : int {
  // '1': the toolbar button is shown. In the order of "BL1" to "BL10".
  BackButton = 0,
  NextButton = 1,
  ReloadButton = 2,
  HomeButton = 3,
  StopButton = 4,
  SearchButton = 5,
  PrintButton = 6,
  AboutButton = 7,
  ExitButton = 8,
  ContentsButton = 9,
  // '1': the page pane swallows context menus, double clicks and Ctrl keys.
  InputFilter = 10,
  // '1': the book's own logo picture; '2': no logo; else the built-in one.
  Logo = 15,
  // '1': the book's own logo is stretched to its place.
  LogoStretched = 16,
  // '1': pages are extracted to a folder instead of served by the book scheme.
  FolderMode = 17,
  // '1': no toolbar.
  ToolbarHidden = 18,
  // '1': Back and Next follow the contents; '0': the pane's history.
  Paging = 19,
  // '1': a timer steps through the contents.
  AutoAdvance = 26,
  // The window's frame ('0' to '4') and start state ('0' to '2').
  Frame = 28,
  StartState = 29,
  // '0': the title bar lacks the box or menu.
  MinimiseBox = 30,
  MaximiseBox = 31,
  SystemMenu = 32,
  // '1': the toolbar stands at the bottom of the window.
  ToolbarAtBottom = 33,
};

// The DATA string holds every switch when it is this long.
inline constexpr std::size_t kDataSwitchCount = 34;

// The switch of toolbar button `number` (1 to 10, as in "BL<number>").
constexpr DataSwitch ToolbarButtonSwitch(int number) {
  return static_cast<DataSwitch>(static_cast<int>(DataSwitch::BackButton) + number - 1);
}

// The switch's offset in the DATA string.
constexpr std::size_t SwitchOffset(DataSwitch s) { return static_cast<std::size_t>(s); }

}  // namespace ebook
