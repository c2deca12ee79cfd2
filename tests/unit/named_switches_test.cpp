#include <gtest/gtest.h>

#include <string>

#include "DataSwitches.h"
#include "common/NearestName.h"
#include "settings/BookSettings.h"
#include "settings/NamedSwitches.h"

namespace ebook {
namespace {

using test::Switches;

// The drafted DATA with one switch changed.
std::string DraftedWith(DataSwitch which, char value) {
  std::string data = DraftedData();
  data[SwitchOffset(which)] = value;
  return data;
}

// The settings a book gets from a source's [switches], read back as the
// viewer reads them.
TEST(NamedSwitches, SettingsTextForBookMakesTheDataTheViewerReads) {
  const std::string drafted = DraftedData();
  const struct {
    const char* name;
    std::string text;
    std::string data;  // what the viewer reads as DATA in the book
  } cases[] = {
      {"no [switches]: the text as it is", "[cSettings]\r\nDATA=12\r\n", "12"},
      {"no DATA: the drafted switches", "[switches]\r\n[cSettings]\r\nhome=A\r\n", drafted},
      {"no [cSettings] at all", "[switches]\r\nback=off\r\n",
       DraftedWith(DataSwitch::BackButton, '0')},
      {"DATA is the start; a key replaces its switch",
       "[cSettings]\r\nDATA=" + std::string(34, '0') +
           "\r\n[switches]\r\nframe=TOOL\r\nTOOLBAR-AT=bottom\r\n",
       Switches({{DataSwitch::Frame, '3'}, {DataSwitch::ToolbarAtBottom, '1'}})},
      {"a short DATA's absent switches keep what the viewer takes them for",
       "[cSettings]\r\nDATA=1\r\n[switches]\r\npaging=contents\r\n",
       Switches({{DataSwitch::BackButton, '1'},
                 {DataSwitch::Paging, '1'},
                 {DataSwitch::Frame, '5'},
                 {DataSwitch::StartState, '3'},
                 {DataSwitch::MinimiseBox, '1'},
                 {DataSwitch::MaximiseBox, '1'},
                 {DataSwitch::SystemMenu, '1'}})},
      {"the last [cSettings] is the one read",
       "[cSettings]\r\nDATA=1\r\n[switches]\r\nlogo=none\r\n[cSettings]\r\nhome=A\r\n",
       DraftedWith(DataSwitch::Logo, '2')},
      {"the last [switches] and the last key count",
       "[switches]\r\nlogo=book\r\n[switches]\r\nlogo=none\r\nlogo=book\r\n",
       DraftedWith(DataSwitch::Logo, '1')},
  };
  for (const auto& c : cases) {
    const std::string book = SettingsTextForBook(c.text);
    EXPECT_EQ(ReadBookSettings(book).data, c.data) << c.name;
    EXPECT_EQ(book.find("[switches]"), std::string::npos) << c.name;
  }
}

TEST(NamedSwitches, ProblemsNameTheLineAndTheValidNames) {
  const SwitchesReading r = ReadSwitches(
      "[cSettings]\r\nDATA=" + DraftedData() +
      "\r\n[switches]\r\nframe=sizeable\r\nwindow-start=minimized\r\nbak=on\r\ntoolbar\r\n"
      "frame=none\r\n");
  ASSERT_EQ(r.problems.size(), 4u);
  EXPECT_EQ(r.problems[0].line, 5u);
  EXPECT_NE(r.problems[0].message.find("did you mean 'minimised'?"), std::string::npos);
  EXPECT_NE(r.problems[1].message.find("did you mean 'back'?"), std::string::npos);
  EXPECT_NE(r.problems[2].message.find("use one of: on, off"), std::string::npos);
  EXPECT_NE(r.problems[3].message.find("DATA's switch 28 makes it sizeable"), std::string::npos);
}

// A [switches] key changes its own switch only: the others read as the DATA
// line beside it makes them, however short it is.
TEST(NamedSwitches, AKeyLeavesTheOtherSwitchesAsDataMakesThem) {
  for (const std::string hand : {"", "1", "1111111111", "11111111110000000000000000002"}) {
    const std::string book = SettingsTextForBook("[cSettings]\r\nDATA=" + hand +
                                                 "\r\n[switches]\r\ntoolbar-at=bottom\r\n");
    const std::string data = ReadBookSettings(book).data;
    for (const NamedSwitch& s : NamedSwitches()) {
      if (s.name == "toolbar-at") continue;
      const std::string_view expected = hand.empty() ? s.drafted : ChoiceIn(s, hand);
      EXPECT_EQ(ChoiceIn(s, data), expected) << "DATA=" << hand << ", " << s.name;
    }
  }
}

// Each switch reads back the choice that wrote it, and any other character
// the one the viewer takes it for.
TEST(NamedSwitches, ChoicesRoundTrip) {
  for (const NamedSwitch& s : NamedSwitches()) {
    for (const SwitchChoice& c : s.choices) {
      std::string data(34, '0');
      data[s.offset] = c.character;
      EXPECT_EQ(ChoiceIn(s, data), c.name) << s.name;
    }
    EXPECT_EQ(ChoiceIn(s, ""), s.otherwise) << s.name;
    EXPECT_EQ(ChoiceIn(s, std::string(34, '9')), s.otherwise) << s.name;
  }
  // The boxes are on unless switched off, as the viewer reads them.
  EXPECT_TRUE(ReadBookSettings("[cSettings]\r\nDATA=" + std::string(34, '9')).MinimiseBox());
  EXPECT_EQ(ChoiceIn(*FindNamedSwitch("minimise-box"), std::string(34, '9')), "on");
}

TEST(NearestName, NamesOnlyPlausibleSlips) {
  const std::vector<std::string> keys = {"width", "height", "bookmark", "buttonwidth"};
  EXPECT_EQ(NearestName("hieght", keys), "height");  // swapped neighbours
  EXPECT_EQ(NearestName("BUTONWIDTH", keys), "buttonwidth");
  EXPECT_EQ(NearestName("colour", keys), "");
  EXPECT_EQ(NearestName("", keys), "");
  EXPECT_EQ(NearestName("x", {}), "");
}

// Of names equally near, the one that shares the beginning, then the one
// written in the same letter case, then the shortest; names alike in all of
// that are all given, whatever order they came in.
TEST(NearestName, TiesAreBrokenSensiblyAndTrueTiesListed) {
  const struct {
    const char* wanted;
    std::vector<std::string> candidates;
    const char* named;
  } cases[] = {
      {"hight", {"light", "height"}, "'height'"},                    // shares "h"
      {"Index.htm", {"INDEX.HTM", "index.htm"}, "'index.htm'"},      // same letter case
      {"abd", {"abcd", "ab"}, "'ab'"},                               // the shorter
      {"b.htm", {"c.htm", "a.htm"}, "'a.htm' or 'c.htm'"},           // a true tie
      {"b.htm", {"c.htm", "a.htm", "a.htm"}, "'a.htm' or 'c.htm'"},  // each once
      {"x1", {"x4", "x3", "x2", "x5"}, "'x2', 'x3' or 'x4'"},        // three at most
      {"colour", {"width", "height"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestNamesText(c.wanted, c.candidates), c.named) << c.wanted;
    // Either order of the candidates names the same.
    std::vector<std::string> reversed(c.candidates.rbegin(), c.candidates.rend());
    EXPECT_EQ(NearestNamesText(c.wanted, reversed), c.named) << c.wanted;
  }
  EXPECT_EQ(NearestName("b.htm", {"c.htm", "a.htm"}), "a.htm");
}

}  // namespace
}  // namespace ebook
