/*
 * Checks how a DATA string and a button size turn into the toolbar: which buttons show and where,
 * how high the strip is, and which logo mode applies. Each layout case builds settings around one
 * DATA string, passes them to LayOutToolbar and reads the result. The last test checks the fixed
 * button table instead, where a button's number and its place in the row are two different things.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "DataSwitches.h"
#include "settings/BookSettings.h"
#include "viewer/ToolbarLayout.h"

namespace ebook {
namespace {

// Only the DATA string is set; the other settings keep their defaults, so a result depends on the
// switches and the size alone.
BookSettings WithData(std::string data) {
  BookSettings s;
  s.data = std::move(data);
  return s;
}

std::vector<int> ShownLefts(const ToolbarLayout& layout) {
  std::vector<int> lefts;
  // A hidden button is given as -1, which cannot be mistaken for a place in the row, since shown
  // buttons start at 0.
  for (const ButtonPlacement& b : layout.buttons) lefts.push_back(b.shown ? b.left : -1);
  return lefts;
}

TEST(ToolbarLayout, PlacesShownButtonsSideBySideInPlacingOrder) {
  // The characters follow the button numbers, the expected places the order in the row. In
  // "1000100001" the fifth character turns on Stop, which stands third, and the tenth turns on
  // Contents, which stands sixth. Hidden buttons leave no gap: each shown one starts 48 + 1 = 49
  // after the last. Characters past the end of the string count as off.
  const struct {
    const char* data;
    std::vector<int>
        lefts;  // placing order: Back Next Stop Reload Home Contents Search Print About Exit
  } cases[] = {
      {"1111111111", {0, 49, 98, 147, 196, 245, 294, 343, 392, 441}},
      {"0000010010", {-1, -1, -1, -1, -1, -1, 0, -1, -1, 49}},
      {"1000100001", {0, -1, 49, -1, -1, 98, -1, -1, -1, -1}},  // Back, Stop, Contents
      {"2222222222", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"11", {0, 49, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    const ToolbarLayout layout = LayOutToolbar(WithData(c.data), 48, 45);
    EXPECT_FALSE(layout.hidden) << c.data;
    EXPECT_EQ(layout.stripHeight, 51) << c.data;
    EXPECT_EQ(ShownLefts(layout), c.lefts) << c.data;
    for (const ButtonPlacement& b : layout.buttons) {
      EXPECT_EQ(b.width, 48);
      EXPECT_EQ(b.height, 45);
      EXPECT_EQ(b.top, 1);
    }
  }
}

TEST(ToolbarLayout, TheHiddenToolbarShowsNoButton) {
  test::SwitchSet set = test::AllButtons();
  // Every button is switched on as well, so it must be the hidden switch that keeps them from
  // showing.
  set.insert({{DataSwitch::Logo, '1'},
              {DataSwitch::LogoStretched, '1'},
              {DataSwitch::FolderMode, '1'},
              {DataSwitch::ToolbarHidden, '1'}});
  const ToolbarLayout layout = LayOutToolbar(WithData(test::Switches(set)), 48, 45);
  EXPECT_TRUE(layout.hidden);
  for (const ButtonPlacement& b : layout.buttons) EXPECT_FALSE(b.shown);
}

TEST(ToolbarLayout, LogoModeFromTheLogoAndStretchSwitches) {
  // The logo switch and the stretch switch after it, as far as the DATA
  // string reaches.
  const struct {
    const char* logoThenStretch;
    LogoMode mode;
  } cases[] = {
      {"1", LogoMode::BookLogo},  {"11", LogoMode::BookLogoStretched},
      {"10", LogoMode::BookLogo}, {"2", LogoMode::Hidden},
      {"21", LogoMode::Hidden},   {"0", LogoMode::BuiltIn},
      {"01", LogoMode::BuiltIn},  {"", LogoMode::BuiltIn},
  };
  for (const auto& c : cases) {
    // Zeros fill the string up to the logo switch, so the case's characters land on it and the one
    // after. The stretch switch matters only while the logo switch is 1: "21" stays hidden and
    // "01" stays built-in.
    const std::string data = std::string(SwitchOffset(DataSwitch::Logo), '0') + c.logoThenStretch;
    EXPECT_EQ(LayOutToolbar(WithData(data), 48, 45).logo, c.mode) << c.logoThenStretch;
  }
}

TEST(ToolbarLayout, OddSizesAreClampedWithoutOverflow) {
  const struct {
    std::int32_t w, h;
    int width, height, secondLeft, strip;
  } cases[] = {
      {-5, -5, 0, 0, 1, 6},
      {INT_MAX, INT_MAX, kMaxButtonExtent, kMaxButtonExtent, kMaxButtonExtent + 1,
       kMaxButtonExtent + 6},
      {INT_MIN, 0, 0, 0, 1, 6},
  };
  for (const auto& c : cases) {
    const ToolbarLayout layout = LayOutToolbar(WithData("1111111111"), c.w, c.h);
    EXPECT_EQ(layout.buttons[9].width, c.width);
    EXPECT_EQ(layout.buttons[9].height, c.height);
    EXPECT_EQ(layout.buttons[1].left, c.secondLeft);
    // Each step is the clamped width plus 1, so a width of -5 puts the last button at 9 * 1 = 9.
    // The clamp has to come before the sums, since INT_MAX + 1 would overflow.
    EXPECT_EQ(layout.buttons[9].left, 9 * c.secondLeft);
    EXPECT_EQ(layout.stripHeight, c.strip);
  }
}

TEST(ToolbarLayout, EachButtonOwnsOneNumberPictureAndCommand) {
  std::set<int> numbers;
  std::set<ToolbarCommand> commands;
  std::set<std::string_view> names;
  std::set<std::string> entries;
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    const ToolbarButtonSpec& b = kToolbarButtons[i];
    // A set drops duplicates, so ten entries at the end prove that no two buttons share a value.
    numbers.insert(b.number);
    commands.insert(b.command);
    names.insert(b.name);
    entries.insert(ButtonPictureEntry(b.number));
    EXPECT_EQ(ToolbarButtonIndex(b.command), i);
  }
  EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(commands.size(), 10u);
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(entries.size(), 10u);
  // The placing order differs from the numbering: Stop (button 5) stands third.
  EXPECT_EQ(kToolbarButtons[2].command, ToolbarCommand::Stop);
  EXPECT_EQ(kToolbarButtons[2].number, 5);
  EXPECT_EQ(kToolbarButtons[5].command, ToolbarCommand::Contents);
  // Goes from a button's number to its place in the row: 10 is Contents at place 5, and 5 is Stop
  // at place 2. Numbers outside 1 to 10 give -1.
  EXPECT_EQ(ToolbarButtonByPicture(10), 5);
  EXPECT_EQ(ToolbarButtonByPicture(5), 2);
  EXPECT_EQ(ToolbarButtonByPicture(0), -1);
  EXPECT_EQ(ToolbarButtonByPicture(11), -1);
}

}  // namespace
}  // namespace ebook
