/*
 * Checks how a book's settings text becomes typed values, from the lowest layer up. IniText finds
 * raw strings by section and key, ParseInteger and ColourFromText turn strings into numbers, and
 * ReadBookSettings uses such lookups to fill a BookSettings with values or defaults. DATA gets the
 * most attention, because there one character at a fixed place stands for one switch, and the
 * string may end before a given place. Most tests walk a table of cases and stream the input into
 * the failure message, so a failing row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "DataSwitches.h"
#include "TestBook.h"
#include "common/AsciiText.h"
#include "container/BookImage.h"
#include "container/Inflate.h"
#include "settings/BookSettings.h"
#include "settings/ColourText.h"
#include "settings/IniText.h"

namespace ebook {

// The raw switch reader is private to the settings; its rules are tested here.
struct BookSettingsSwitches {
  // This struct stands outside the unnamed namespace below because the access it has to the
  // private readers belongs to ebook::BookSettingsSwitches. Moved inside, it would be a different
  // type and the calls would no longer compile.
  static char At(const BookSettings& s, DataSwitch w) { return s.SwitchAt(w); }
  static bool Is(const BookSettings& s, DataSwitch w, char c) { return s.Switch(w, c); }
};

namespace {

using test::Switches;
using W = DataSwitch;

char SwitchAt(const BookSettings& s, DataSwitch w) { return BookSettingsSwitches::At(s, w); }
bool SwitchIs(const BookSettings& s, DataSwitch w, char c) {
  return BookSettingsSwitches::Is(s, w, c);
}

// DATA is the last line and has no line end, so the value runs to the end of the text. A line feed
// or NUL inside data would cut the value short, and blanks at its ends would be trimmed.
BookSettings WithData(const std::string& data) {
  return ReadBookSettings("[cSettings]\r\nDATA=" + data);
}

using namespace std::string_literals;

struct IniCase {
  // Printed when the row fails; it plays no part in the lookup.
  const char* what;
  // A std::string and not a char pointer, because some rows carry an embedded NUL that must reach
  // the parser.
  std::string text;
  std::string section;
  std::string key;
  // nullopt means the key was not found, while an empty string means it was found with nothing
  // after the "=".
  std::optional<std::string> expected;
};

TEST(SettingsIniText, FindsValuesByTheIniRules) {
  // Longer than the 4096 characters kept of a line. In the row that uses it, "about=" takes 6 of
  // them, so 4096 - 6 = 4090 x's are left in the value.
  const std::string longValue(5000, 'x');
  // Some rows depend on exact positions. With a key of 4096 k's the "=" is character 4097, so it
  // is cut off and the line has no key at all. In "[s]\rk=1" the CR does not split the line, so
  // the line does not end in "]" and opens no section. The bytes C9 and E9 are the two cases of
  // one letter in Latin-1, yet they must not match.
  const IniCase cases[] = {
      {"names ignore case", "[CEVE]\r\nWIDTH=800", "cEve", "width", "800"},
      {"blanks around = and line", "[cEve]\r\n   width  =  800  \r\n", "cEve", "width", "800"},
      {"section name trimmed", "[ cEve ]\r\nwidth=1", "cEve", "width", "1"},
      {"empty value is empty, not missing", "[cInfo]\r\ntitle=", "cInfo", "title", ""},
      {"missing key", "[cInfo]\r\nauthor=a", "cInfo", "title", std::nullopt},
      {"missing section", "[cInfo]\r\ntitle=a", "cEve", "title", std::nullopt},
      {"line without = matches no key", "[cSettings]\r\nDATA", "cSettings", "DATA", std::nullopt},
      {"key before the first section", "home=a.html\r\n[cSettings]\r\n", "cSettings", "home",
       std::nullopt},
      {"comment line", "[cInfo]\r\n;title=x", "cInfo", "title", std::nullopt},
      {"later = stay in the value", "[s]\r\nk = a=b ", "s", "k", "a=b"},
      {"last key occurrence wins", "[s]\r\nk=1\r\nk=2", "s", "k", "2"},
      {"only the last same-named section is searched",
       "[cTool]\r\nBL1=a\r\nBL2=b\r\n[CTOOL]\r\nBL1=c", "cTool", "BL2", std::nullopt},
      {"last same-named section", "[cTool]\r\nBL1=a\r\n[cTool]\r\nBL1=c", "cTool", "BL1", "c"},
      {"lone LF ends a line", "[cEve]\nwidth=800\nheight=600", "cEve", "height", "600"},
      {"lone CR does not end a line", "[s]\r\nk=1\rj=2", "s", "k", "1\rj=2"},
      {"lone CR: no key after it", "[s]\r\nk=1\rj=2", "s", "j", std::nullopt},
      {"header with lone CR is no header", "[s]\rk=1", "s", "k", std::nullopt},
      {"text ends at the first NUL", "[s]\r\nk=1\0\r\nj=2"s, "s", "j", std::nullopt},
      {"value before the NUL", "[s]\r\nk=1\0 x"s, "s", "k", "1"},
      {"long line cut to 4096", "[cInfo]\r\nabout=" + longValue, "cInfo", "about",
       std::string(4090, 'x')},
      {"= beyond 4096 is dropped", "[s]\r\n" + std::string(4096, 'k') + "=1", "s",
       std::string(4096, 'k'), std::nullopt},
      {"lone [ is no header", "[s]\r\n[\r\nk=1", "s", "k", "1"},
      {"only ASCII letters fold", "[\xC9]\r\nk=1", "\xE9", "k", std::nullopt},
  };
  for (const IniCase& c : cases) {
    const IniText ini(c.text);
    const auto found = ini.Find(c.section, c.key);
    // Brings the result into the same form as the expected value, so that a missing key and an
    // empty value compare as different. The string is copied while ini is still alive.
    EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.expected) << c.what;
  }
}

TEST(SettingsIniText, ParsesIntegers) {
  // Decimal text must fit a signed 32-bit number, so 2147483648 is refused. Hex text gives the
  // 32-bit pattern instead: $FFFFFFFF is -1 and $80000000 is INT_MIN. Leading zeros do not count
  // against the width, but $100000000 needs 33 bits and is refused. A sign goes with decimal
  // digits only, and anything left over after the digits makes the whole text invalid.
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"800", 800},
      {"+5", 5},
      {"-17", -17},
      {"0x320", 800},
      {"0X320", 800},
      {"$320", 800},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", INT_MIN},
      {"$0000000FF", 255},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"800px", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$10", std::nullopt},
      {"0x1g", std::nullopt},
      {"1 0", std::nullopt},
      {"true", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(SettingsBook, EmptyTextGivesEveryDefault) {
  // Without any section each lookup misses, so what remains are the defaults themselves. Changing
  // a default changes how books that lack the key are shown.
  const BookSettings s = ReadBookSettings("");
  EXPECT_EQ(s.data, "");
  EXPECT_EQ(s.home, "");
  EXPECT_EQ(s.interval, 0);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_FALSE(s.bookmark);
  EXPECT_EQ(s.title, "ORVELA eBook");
  EXPECT_EQ(s.buttonHeight, 45);
  EXPECT_EQ(s.buttonWidth, 48);
  for (const std::string& label : s.buttonLabels) EXPECT_EQ(label, "");
  EXPECT_EQ(s.searchTexts,
            (std::array<std::string, 5>{"Search current page:", "Search this page",
                                        "Search all pages for:", "Search results:", "Close"}));
  EXPECT_FALSE(s.contentsEnabled);
  EXPECT_FALSE(s.contentsOpenAtStart);
  // A place that DATA does not reach reads as NUL, which is distinct from a switch set to '0'.
  EXPECT_EQ(SwitchAt(s, W::BackButton), '\0');
}

TEST(SettingsBook, ReadsTypedValues) {
  // Mixes good, empty and malformed values in one text, so that a bad value can be seen to affect
  // its own field alone. The width 0x320 is 3 * 256 + 2 * 16 = 800.
  const std::string text =
      "\r\n  [cSettings]\r\nDATA=1111111111\r\nhome=index.html\r\n"
      "[cEve]\r\nstart=Hello\r\nclose=Bye\r\nwidth=0x320\r\nheight=600px\r\nbookmark=-1\r\n"
      "[cInfo]\r\ntitle=\r\nenumber=42\r\nabout=a=b\r\n"
      "[cTool]\r\nbgColor=clbtnface\r\nbuttonheight=30\r\nBL6=Search\r\nBL10=Contents\r\n"
      "[search]\r\n1=\r\n5=Shut\r\n"
      "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=true\r\n";
  const BookSettings s = ReadBookSettings(text);
  EXPECT_EQ(s.data, "1111111111");
  EXPECT_EQ(s.home, "index.html");
  EXPECT_EQ(s.startMessage, "Hello");
  EXPECT_EQ(s.closeMessage, "Bye");
  EXPECT_EQ(s.width, 800);
  // "600px" is not an integer as a whole, so the default stays; the leading 600 is not used.
  EXPECT_EQ(s.height, 480);
  // The text has bookmark=-1, and a number other than zero counts as on.
  EXPECT_TRUE(s.bookmark);
  EXPECT_EQ(s.title, "");
  EXPECT_EQ(s.number, "42");
  EXPECT_EQ(s.about, "a=b");
  EXPECT_EQ(s.toolbarBackColour, "clbtnface");
  EXPECT_EQ(s.buttonHeight, 30);
  // The text sets buttonheight but not the width, which therefore keeps its default.
  EXPECT_EQ(s.buttonWidth, 48);
  // Keys count from 1 and the array from 0, so BL6 lands at index 5 and BL10 at index 9.
  EXPECT_EQ(s.buttonLabels[5], "Search");
  EXPECT_EQ(s.buttonLabels[9], "Contents");
  EXPECT_EQ(s.buttonLabels[0], "");
  // An empty value in the text replaces the default, while the absent key 2 leaves its default in
  // place.
  EXPECT_EQ(s.searchTexts[0], "");
  EXPECT_EQ(s.searchTexts[1], "Search this page");
  EXPECT_EQ(s.searchTexts[4], "Shut");
  EXPECT_TRUE(s.contentsEnabled);
  // "true" is not an integer, so UseTOCauto counts as off, unlike UseTOC=1.
  EXPECT_FALSE(s.contentsOpenAtStart);
}

TEST(SettingsBook, BookmarkIsAnInteger) {
  // The value goes through the integer rules first: "$10" is 16 and so on, while "true" and the
  // empty text are no numbers and fall back to off.
  const struct {
    const char* value;
    bool expected;
  } cases[] = {{"true", false}, {"1", true}, {"-1", true},
               {"0", false},    {"", false}, {"$10", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBookSettings("[cEve]\r\nbookmark="s + c.value).bookmark, c.expected) << c.value;
  }
}

TEST(SettingsBook, SwitchesOfAShortDataString) {
  // The ten button switches only.
  const BookSettings s = WithData("0000010011");
  // The tenth and last character is '1' and the first is '0', so these two checks pin both ends of
  // the button range.
  EXPECT_TRUE(SwitchIs(s, W::ContentsButton, '1'));
  EXPECT_TRUE(SwitchIs(s, W::BackButton, '0'));
  EXPECT_EQ(SwitchAt(s, W::InputFilter), '\0');
  // NUL is in the list because the raw reader returns it for a missing place. Asking whether a
  // missing switch equals NUL must still give false, or absence would count as a match. The place
  // -1 checks the lower bound in the same way.
  for (char c : {'0', '1', '2', '\0'}) {
    EXPECT_FALSE(SwitchIs(s, W::Frame, c)) << c;
    EXPECT_FALSE(SwitchIs(s, static_cast<DataSwitch>(-1), c)) << c;
  }
  // These readers look past the tenth character, so with a short DATA they must answer off.
  EXPECT_FALSE(s.FolderMode());
  EXPECT_FALSE(s.ContentsOrder());
  EXPECT_FALSE(s.AutoAdvance());
}

// Button numbers outside 1 to 10 name no switch, not even a neighbour's.
TEST(SettingsBook, ToolbarButtonsOutsideTheTenAreOff) {
  // DATA is filled with '1', so a number that slipped past the range check and read some other
  // switch would come out as on.
  const BookSettings s = WithData(Switches({}, '1'));
  EXPECT_TRUE(s.ToolbarButtonOn(1));
  EXPECT_TRUE(s.ToolbarButtonOn(10));
  for (int number : {-1, 0, 11, 12, 100}) EXPECT_FALSE(s.ToolbarButtonOn(number)) << number;
}

// Each named switch reads its own place in DATA: one switch set at a time
// against all others at a value that would flip the answer.
TEST(SettingsBook, NamedSwitchesReadTheirOwnPlace) {
  using S = BookSettings;
  // Switches that are on unless set to '0' have their reader negated, so that in each row true
  // means the row's value was seen. Logo and Paging appear twice because two of their values have
  // a meaning of their own.
  const struct {
    DataSwitch which;
    char value;
    // A plain function pointer is enough because the lambdas capture nothing.
    bool (*read)(const S&);
  } cases[] = {
      {W::BackButton, '1', [](const S& s) { return s.ToolbarButtonOn(1); }},
      {W::ReloadButton, '1', [](const S& s) { return s.ToolbarButtonOn(3); }},
      {W::ContentsButton, '1', [](const S& s) { return s.ToolbarButtonOn(10); }},
      {W::InputFilter, '1', [](const S& s) { return s.InputFilterOn(); }},
      {W::Logo, '1', [](const S& s) { return s.BookLogo(); }},
      {W::Logo, '2', [](const S& s) { return s.LogoHidden(); }},
      {W::FolderMode, '1', [](const S& s) { return s.FolderMode(); }},
      {W::ToolbarHidden, '1', [](const S& s) { return s.ToolbarHidden(); }},
      {W::Paging, '1', [](const S& s) { return s.ContentsOrder(); }},
      {W::Paging, '0', [](const S& s) { return s.HistoryPaging(); }},
      {W::AutoAdvance, '1', [](const S& s) { return s.AutoAdvance(); }},
      {W::MinimiseBox, '0', [](const S& s) { return !s.MinimiseBox(); }},
      {W::MaximiseBox, '0', [](const S& s) { return !s.MaximiseBox(); }},
      {W::SystemMenu, '0', [](const S& s) { return !s.SystemMenu(); }},
      {W::ToolbarAtBottom, '1', [](const S& s) { return s.ToolbarAtBottom(); }},
  };
  for (const auto& c : cases) {
    // The fill must differ from the value under test: '0' against '1', and '1' against '0' or '2'.
    const char others = c.value == '1' ? '0' : '1';
    const int at = static_cast<int>(c.which);
    // The first check shows that the fill alone does not satisfy the reader, the second that
    // changing this one place does. A reader of a wrong place would see the fill both times and
    // fail the second.
    EXPECT_FALSE(c.read(WithData(Switches({}, others)))) << at;
    EXPECT_TRUE(c.read(WithData(Switches({{c.which, c.value}}, others)))) << at;
  }
  // The stretched logo needs the book logo too.
  EXPECT_FALSE(WithData(Switches({{W::LogoStretched, '1'}})).BookLogoStretched());
  // Two switches decide this answer, so it cannot be a row of the table above, which sets one
  // place at a time.
  EXPECT_TRUE(WithData(Switches({{W::Logo, '1'}, {W::LogoStretched, '1'}})).BookLogoStretched());
}

TEST(SettingsBook, FrameKindAndStartStateByTheirSwitches) {
  using F = BookSettings::Frame;
  using St = BookSettings::StartState;
  // The same character goes into both switches, so one row covers a frame kind and a start state.
  // The start state knows '0' to '2' and gives SystemPlaced for the rest, while the frame goes on
  // to '4'.
  const struct {
    char value;
    F frame;
    St state;
  } cases[] = {{'0', F::Borderless, St::Centred},
               {'1', F::Fixed, St::Minimised},
               {'2', F::Sizeable, St::Maximised},
               {'3', F::ToolWindow, St::SystemPlaced},
               {'4', F::SizeableToolWindow, St::SystemPlaced},
               {'5', F::Default, St::SystemPlaced}};
  for (const auto& c : cases) {
    // Ends right after the start state.
    const std::size_t length = SwitchOffset(W::StartState) + 1;
    // The other places hold '9', which no row uses, so a reader that strays to one of them does
    // not find the row's value.
    const BookSettings s =
        WithData(Switches({{W::Frame, c.value}, {W::StartState, c.value}}, '9', length));
    EXPECT_EQ(s.FrameKind(), c.frame) << c.value;
    EXPECT_EQ(s.WindowStartState(), c.state) << c.value;
  }
  const BookSettings none = ReadBookSettings("");
  EXPECT_EQ(none.FrameKind(), F::Default);
  EXPECT_EQ(none.WindowStartState(), St::SystemPlaced);
  // These three are off only when their switch says so; a DATA that does not reach them leaves
  // them on.
  EXPECT_TRUE(none.MinimiseBox() && none.MaximiseBox() && none.SystemMenu());
}

TEST(SettingsBook, IntervalOnlyWithAutoAdvance) {
  // Ends right after the auto-advance switch.
  const std::size_t length = SwitchOffset(W::AutoAdvance) + 1;
  // The offset counts from 0, so a length of offset + 1 makes the '1' the last character. This
  // catches a bounds check that is off by one.
  const std::string autoAdvance = Switches({{W::AutoAdvance, '1'}}, '0', length);
  // The interval is in seconds and the period in milliseconds, held at INT_MAX. 2147483 * 1000 =
  // 2147483000 still fits, but 2147484 * 1000 is above 2147483647 and is capped. Zero and negative
  // intervals give period 0, though the negative number itself is kept in the field. Without the
  // switch the interval stays 0 whatever the text says.
  const struct {
    std::string data;
    const char* interval;
    std::int32_t expected;
    std::int32_t periodMs;
  } cases[] = {
      {"", "5", 0, 0},
      {Switches({}, '0', length), "5", 0, 0},
      {autoAdvance, "5", 5, 5000},
      {autoAdvance, "0", 0, 0},
      {autoAdvance, "-3", -3, 0},
      {autoAdvance, "2147483", 2147483, 2147483000},
      {autoAdvance, "2147484", 2147484, INT_MAX},
      {autoAdvance, "$7FFFFFFF", INT_MAX, INT_MAX},
      {autoAdvance, "soon", 0, 0},
  };
  for (const auto& c : cases) {
    const BookSettings s =
        ReadBookSettings("[cSettings]\r\nDATA=" + c.data + "\r\n[cNav]\r\ninterval=" + c.interval);
    EXPECT_EQ(s.interval, c.expected) << c.data << " " << c.interval;
    EXPECT_EQ(s.TimerPeriodMs(), c.periodMs) << c.data << " " << c.interval;
  }
}

TEST(SettingsBook, KeyListNamesWhatTheViewerReads) {
  // Names are folded to lower case before they go in, because lookups ignore case: two spellings
  // of one key would count as a duplicate.
  std::set<std::string> keys;
  for (const SettingsKey& k : BookSettingsKeys())
    EXPECT_TRUE(keys.insert(AsciiLower(k.section + "." + k.key)).second) << "twice: " << k.key;
  // Keys read only under a switch, the numbered ones, and the last one read.
  for (const char* key : {"cnav.interval", "ctool.bl10", "search.5", "pfiles.usetoc",
                          "csettings.data", "cinfo.enumber"})
    EXPECT_TRUE(keys.count(key)) << key;
  // A misspelt name must be absent, otherwise the list would be of no use for telling known keys
  // from unknown ones.
  EXPECT_FALSE(keys.count("ceve.wdth"));
}

TEST(SettingsBook, TitleDefaultsOnlyWhenMissing) {
  EXPECT_EQ(ReadBookSettings("[cInfo]\r\nauthor=x").title, "ORVELA eBook");
  EXPECT_EQ(ReadBookSettings("[cInfo]\r\ntitle=").title, "");
  // Tabs are trimmed like spaces, but the blank inside the title stays.
  EXPECT_EQ(ReadBookSettings("[cInfo]\r\ntitle= \t My Book \t").title, "My Book");
}

TEST(SettingsBook, ReadsTheSettingsEntryOfABookImage) {
  // The settings are read from the image's XSE1.ORVC entry, and the page entry beside it plays no
  // part.
  const BookImage book(
      test::MakeImage({{"INDEX.HTML", "<p>"}, {"XSE1.ORVC", "[cInfo]\r\ntitle=Alpha\r\n"}}));
  EXPECT_EQ(ReadBookSettings(book).title, "Alpha");

  // A book without that entry is valid and gets the defaults, with no exception.
  const BookImage noSettings(test::MakeImage({{"INDEX.HTML", "<p>"}}));
  EXPECT_EQ(ReadBookSettings(noSettings).title, "ORVELA eBook");

  // An entry that exists but cannot be inflated is not treated like a missing one: the error
  // reaches the caller instead of being hidden behind defaults.
  const BookImage damaged(test::ProgramBytes() + test::RawEntry("XSE1.ORVC", "not zlib data"));
  EXPECT_THROW(ReadBookSettings(damaged), InflateError);
}

TEST(SettingsColour, ConvertsNamesAndIntegers) {
  // Plain colours hold red in the lowest byte and blue in the third, so clRed is 0x0000FF and
  // clBlue 0xFF0000. System colours have FF in the top byte and their number below it. The decimal
  // -16777201 is 15 - 16777216, which is the same bit pattern as clBtnFace.
  const struct {
    const char* text;
    // Unsigned, so that patterns with the top bit set can be written as plain hex without a
    // narrowing error.
    std::uint32_t value;
  } cases[] = {
      {"clbtnface", 0xFF00000F},
      {"CLBLACK", 0x000000},
      {"clRed", 0x0000FF},
      {"clBlue", 0xFF0000},
      {"clSkyBlue", 0xF0CAA6},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clScrollBar", 0xFF000000},
      {"cl3DDkShadow", 0xFF000015},
      {"clHotLight", 0xFF00001A},
      {"clMenuBar", 0xFF00001E},
      {"$00400000", 0x400000},
      {"0x10", 16},
      {"255", 255},
      {"-16777201", 0xFF00000F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(ColourFromText(c.text)), c.value) << c.text;
  }
  const std::int32_t face = ColourFromText("clBtnFace");
  EXPECT_TRUE(IsSystemColour(face));
  EXPECT_EQ(SystemColourNumber(face), 15);
  // 0x40 sits in the third byte, so only blue is set; reading the bytes in RGB order would give
  // red instead.
  const std::int32_t darkBlue = ColourFromText("$00400000");
  EXPECT_FALSE(IsSystemColour(darkBlue));
  EXPECT_EQ(ColourRed(darkBlue), 0);
  EXPECT_EQ(ColourGreen(darkBlue), 0);
  EXPECT_EQ(ColourBlue(darkBlue), 0x40);
  // These two are special values and not system colour numbers, so they must not pass the test
  // that leads to SystemColourNumber.
  EXPECT_FALSE(IsSystemColour(kNoColour));
  EXPECT_FALSE(IsSystemColour(kDefaultColour));
}

TEST(SettingsColour, NonColourTextNamesItselfInTheError) {
  // A known name with a tail or a blank inside is no name, and empty text is an error here, not a
  // default colour.
  for (const std::string& text : {"darkish"s, ""s, "clBtnFace2"s, "800px"s, "cl Red"s}) {
    try {
      ColourFromText(text);
      // Without this line a call that returns normally would let the row pass unnoticed.
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const IntegerSyntaxError& e) {
      // The text is quoted unchanged, so the empty one gives two quotes with nothing between them.
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace ebook
