// Links as real books write them, clicked in a real window: anchors into
// other pages, queries, non-ASCII and backslashed names, pages without a
// known extension, outside addresses, and script-started command links.

#include <gtest/gtest.h>

#include <iterator>
#include <map>

#include "Viewer.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "viewer/ui/SystemOpen.h"

namespace ebook::gui {
namespace {

const char kIndex[] =
    "<html><head><meta charset='utf-8'><title>Index</title></head><body>index"
    "<a id=anchor href='b.htm#sec'>anchor</a>"
    "<a id=query href='B.HTM?highlight=x#sec'>query</a>"
    "<a id=utf href='caf\xC3\xA9.htm'>utf-8</a>"
    "<a id=latin href='\xC3\x89T\xC3\x89.HTM'>windows-1252</a>"
    "<a id=back href='SUB\\PAGE.HTM'>backslash</a>"
    "<a id=quote href='A%22Q%22 &lt;B&gt;.HTM'>reserved</a>"
    "<a id=noext href='LOGBOOK'>no extension</a>"
    "<a id=php href='INFO.PHP?x=1'>php</a>"
    "<a id=mail href='mailto:keeper@example.org'>mail</a>"
    "<a id=tel href='tel:+123'>tel</a>"
    "</body></html>";

std::string Page(const std::string& text) {
  return "<html><body><p id=sec>" + text + "</p></body></html>";
}

std::vector<std::pair<std::string, std::string>> Pages() {
  return {
      {"INDEX.HTM", kIndex},
      {"B.HTM", Page("page b")},
      {"CAF\xC3\xA9.HTM", Page("utf-8 name")},  // a name made from UTF-8
      {"\xC9T\xC9.HTM", Page("windows-1252 name")},
      {"SUB/PAGE.HTM", Page("sub page")},
      {"A\"Q\" <B>.HTM", Page("reserved")},
      {"LOGBOOK", Page("no extension")},
      {"INFO.PHP", Page("php page")},
      {"XTOC.ORVC", WriteContentsStream(ParseContentsOutline("Index\tINDEX.HTM\nB\tB.HTM#top\n"))},
  };
}

BookImage LinksBook(const SwitchSet& switches) {
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM",
                               "[cInfo]\r\ntitle=Links\r\n[PFiles]\r\nUseTOC=1\r\n"),
                  Pages());
}

std::string Text(Viewer& v) {
  return RunScript(v.view(), "document.body ? document.body.innerText : ''");
}

void Click(Viewer& v, const std::string& id) {
  RunScript(v.view(), "document.getElementById('" + id + "').click(); 1");
}

class LinksInBothModes : public ::testing::TestWithParam<bool> {};

TEST_P(LinksInBothModes, EveryLinkShowsItsPage) {
  const bool folder = GetParam();
  Viewer v(LinksBook(folder ? SwitchSet{{DataSwitch::FolderMode, '1'}} : SwitchSet{}));
  const std::string index = v.w().location().prefix() + "INDEX.HTM";
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("index"); }));
  const std::string home = v.pane().address();
  const struct {
    const char* id;
    const char* shows;
  } cases[] = {
      {"anchor", "page b"},           {"query", "page b"},  {"utf", "utf-8 name"},
      {"latin", "windows-1252 name"}, {"back", "sub page"}, {"quote", "reserved"},
      {"noext", "no extension"},      {"php", "php page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Folder mode's files are typed by the engine's file loader, which
    // refuses a ".PHP" as a download.
    if (folder && std::string(c.id) == "php") continue;
    v.pane().Navigate(home);
    ASSERT_TRUE(RunUntil(
        [&] { return v.pane().state() != PaneState::kLoading && Text(v).starts_with("index"); }));
    const int before = v.loads();
    Click(v, c.id);
    ASSERT_TRUE(v.WaitDocuments(before + 1));
    EXPECT_TRUE(RunUntil([&] { return Text(v) == c.shows; }, 5000)) << Text(v);
    if (std::string(c.id) == "anchor") {
      // The contents selection follows by the page name alone.
      EXPECT_EQ(v.w().contents().currentPageText(), "B.HTM");
      v.w().contents().tree().Select(v.w().contents().tree().First());
      ASSERT_TRUE(v.WaitDocuments(before + 2));
      Click(v, "anchor");
      ASSERT_TRUE(v.WaitDocuments(before + 3));
      v.w().contents().SyncSelectionToShownPage();
      ASSERT_NE(v.w().contents().tree().Selected(), nullptr);
      EXPECT_EQ(v.w().contents().tree().Selected()->caption(), "B");
    }
  }
}

// A link to a page the book lacks shows a short page naming it, in a frame
// too where the engine asks the book (protocol mode); a present but empty
// page stays empty, and a missing picture stays a plain failure.
TEST_P(LinksInBothModes, APageNotInTheBookIsNamedNotWhite) {
  const bool folder = GetParam();
  Viewer v(MakeBook(
      SettingsText(Switches(folder ? SwitchSet{{DataSwitch::FolderMode, '1'}} : SwitchSet{}),
                   "INDEX.HTM"),
      {{"INDEX.HTM",
        "<body>index<a id=gone href='GONE.HTM'>g</a><a id=empty href='EMPTY.HTM'>e</a>"
        "<img src='NOPIC.PNG' onerror='document.title=\"no picture\"'></body>"},
       {"EMPTY.HTM", ""},
       {"FRAMED.HTM", "<body>framed<iframe id=f src='GONE2.HTM'></iframe></body>"}}));
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("index"); }));
  EXPECT_TRUE(RunUntil([&] { return RunScript(v.view(), "document.title") == "no picture"; }));
  const std::string home = v.pane().address();
  const int before = v.loads();
  Click(v, "gone");
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  EXPECT_TRUE(RunUntil([&] {
    const std::string text = Text(v);
    return text.find("not in the book") != std::string::npos &&
           text.find("GONE.HTM") != std::string::npos;
  })) << Text(v);
  v.pane().Navigate(home);
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("index"); }));
  Click(v, "empty");
  // Its own load completed, not the home page's coming late.
  ASSERT_TRUE(v.WaitAddress(v.w().location().panePrefix() + "EMPTY.HTM"));
  EXPECT_EQ(Text(v), "");
  v.pane().Navigate(v.w().location().prefix() + "FRAMED.HTM");
  EXPECT_TRUE(RunUntil([&] {
    return RunScript(v.view(),
                     "var d = document.getElementById('f') && "
                     "document.getElementById('f').contentDocument;"
                     "d && d.body ? d.body.innerText : ''")
               .find("GONE2.HTM") != std::string::npos;
  }));
}

// A first argument that would lead out of the pages ("../../etc/passwd",
// "/etc/passwd") names a page of the book all the same: the notice shows in
// both modes, never a file of the reader's, an engine error or a white page.
TEST_P(LinksInBothModes, AHostileFirstArgumentShowsTheNotice) {
  const bool folder = GetParam();
  const auto book = [&] {
    return MakeBook(
        SettingsText(Switches(folder ? SwitchSet{{DataSwitch::FolderMode, '1'}} : SwitchSet{}),
                     "INDEX.HTM"),
        {{"INDEX.HTM", "<body>index</body>"}, {"SUB/PAGE.HTM", "<body>sub page</body>"}});
  };
  const struct {
    const char* argument;
    const char* shows;  // what the page must hold
  } cases[] = {
      {"../../etc/passwd", "not in the book"},
      {"/etc/passwd", "not in the book"},
      {"SUB/../../../etc/passwd", "not in the book"},
      {"..%2F..%2Fetc%2Fpasswd", "not in the book"},
      {"SUB/../../INDEX.HTM", "index"},
      {"SUB/./PAGE.HTM", "sub page"},
      {"..", "not in the book"},
      {"SUB/", "not in the book"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    Viewer v(book(), c.argument);
    EXPECT_TRUE(RunUntil([&] { return Text(v).find(c.shows) != std::string::npos; }, 10000))
        << Text(v) << " at " << v.pane().address();
    EXPECT_EQ(Text(v).find("root:"), std::string::npos);
    EXPECT_TRUE(v.w().location().PageOf(v.pane().address()).has_value()) << v.pane().address();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LinksInBothModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Folder" : "Protocol"; });

// A link finds its page whatever the letter case of its letters beyond
// ASCII, the stored name being UTF-8 or windows-1252 and the link written
// as the page spells it or with the other encoding's escapes.
TEST_P(LinksInBothModes, LettersBeyondAsciiInAnyCase) {
  const struct {
    const char* href;
    const char* shows;
    bool escapesNotUtf8;  // the engine reads a file address as UTF-8
  } cases[] = {
      {"\xC3\xA9t\xC3\xA9.htm", "stored UTF-8 upper", false},    // été.htm for ÉTÉ.HTM
      {"%E9t%E9.htm", "stored UTF-8 upper", true},               // the same in windows-1252
      {"\xC3\xA9T\xC3\x89.Htm", "stored UTF-8 upper", false},    // éTÉ.Htm
      {"\xC5\x93uvre.htm", "stored windows-1252 upper", false},  // œuvre.htm for ŒUVRE.HTM
      {"%9Cuvre.htm", "stored windows-1252 upper", true},        // œuvre.htm in windows-1252
      {"\xC3\x89\x43OLE.HTM", "stored UTF-8 lower", false},      // ÉCOLE.HTM for éCOLE.HTM
      {"\xD0\xB3\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0.htm", "stored Cyrillic upper",
       false},                                                          // глава.htm
      {"sub/\xC3\xB1o/\xC3\xA1rbol.htm", "stored in a folder", false},  // sub/ño/árbol.htm
  };
  const bool folder = GetParam();
  std::string links;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    links += "<a id=l" + std::to_string(i) + " href='" + cases[i].href + "'>" + std::to_string(i) +
             "</a>";
  Viewer v(MakeBook(
      SettingsText(Switches(folder ? SwitchSet{{DataSwitch::FolderMode, '1'}} : SwitchSet{}),
                   "INDEX.HTM"),
      {{"INDEX.HTM",
        "<html><head><meta charset='utf-8'></head><body>index" + links + "</body></html>"},
       {"\xC3\x89T\xC3\x89.HTM", Page("stored UTF-8 upper")},
       {"\x8CUVRE.HTM", Page("stored windows-1252 upper")},
       {"\xC3\xA9\x43OLE.HTM", Page("stored UTF-8 lower")},
       {"SUB/\xC3\x91O/\xC3\x81RBOL.HTM", Page("stored in a folder")},
       {"\xD0\x93\xD0\x9B\xD0\x90\xD0\x92\xD0\x90.HTM", Page("stored Cyrillic upper")}}));
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("index"); }));
  const std::string home = v.pane().address();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].href);
    // Folder mode cannot show a file whose address escapes bytes that are
    // not UTF-8: the engine reads every file address as UTF-8.
    if (folder && cases[i].escapesNotUtf8) continue;
    v.pane().Navigate(home);
    ASSERT_TRUE(RunUntil(
        [&] { return v.pane().state() != PaneState::kLoading && Text(v).starts_with("index"); }));
    const int before = v.loads();
    Click(v, "l" + std::to_string(i));
    ASSERT_TRUE(v.WaitDocuments(before + 1));
    EXPECT_TRUE(RunUntil([&] { return Text(v) == cases[i].shows; }, 5000)) << Text(v);
  }
}

// Outside links of schemes the engine cannot show go to the desktop from the
// same window, and the page stays; from the book's page, no click of the
// reader's is needed.
TEST(Links, OutsideSchemesGoToTheDesktopAndThePageStays) {
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  Viewer v(LinksBook({}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  const int before = v.loads();
  Click(v, "mail");
  Click(v, "tel");
  EXPECT_TRUE(RunUntil([&] { return opened.size() == 2; }, 10000));
  SetOpenHook({});
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:keeper@example.org", "tel:+123"}));
  EXPECT_EQ(v.pane().address(), "ebook://pages/INDEX.HTM");
  EXPECT_EQ(v.loads(), before);
  EXPECT_EQ(v.w().contents().currentPageText(), "INDEX.HTM");
}

// A command link that a page's script starts is run with the author's text,
// and never becomes the bookmark; same-document changes are no new document.
TEST(Links, ScriptStartedCommandShowsTheTextAndIsNoBookmark) {
  RecordedBoxes() = {};
  MemoryBookmarkStore store;
  {
    Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM",
                                   "[cInfo]\r\ntitle=Cmd\r\nenumber=1\r\n[cEve]\r\nbookmark=1\r\n"),
                      {{"INDEX.HTM",
                        "<html><head><meta charset='utf-8'><script>onload = function () {"
                        " location.href = '#DO#SHOW#Caf\xC3\xA9 \"quoted\" <b>'; };</script>"
                        "</head><body>index</body></html>"}}),
             "", &store);
    ASSERT_TRUE(RunUntil([] { return !RecordedBoxes().messages.empty(); }));
    EXPECT_EQ(RecordedBoxes().messages[0].first, "CAF\xC3\xA9 \"QUOTED\" <B>");
    ASSERT_TRUE(v.WaitDocuments(1));
    const int completed = v.loads();
    RunScript(v.view(), "location.hash = 'part2'; history.pushState({}, '', '#p3'); 1");
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(v.loads(), completed) << "a same-document change";
    ASSERT_TRUE(v.CloseAndWait());
  }
  EXPECT_EQ(store.Read("Cmd", "1"), "ebook://pages/INDEX.HTM");
}

// A command link a page's script starts, however it starts it, runs once
// and leaves the page's address, history and Reload as they were: the
// command never becomes the address the page is reloaded from or reported
// at, and taking back its history entry does not load the page anew (which
// would start the command again, for ever).
TEST_P(LinksInBothModes, ScriptStartedCommandLeavesAddressHistoryAndReload) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"timer", "setTimeout(function () { location.href = '#DO#SHOW#t'; }, 0);"},
      {"onload", "onload = function () { location.href = '#DO#OPEN#https://example.org/'; };"},
      {"hash", "setTimeout(function () { location.hash = 'DO#SHOW#h'; }, 0);"},
      {"assign", "setTimeout(function () { location.assign('INDEX.HTM#DO#SHOW#a'); }, 0);"},
      {"other page", "setTimeout(function () { location.href = 'B.HTM#DO#SHOW#b'; }, 0);"},
  };
  const bool folder = GetParam();
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  // The commands run so far: each shows a message or opens an address.
  const auto turns = [&] { return RecordedBoxes().messages.size() + opened.size(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = turns();
    Viewer v(MakeBook(
        SettingsText(Switches(folder ? SwitchSet{{DataSwitch::FolderMode, '1'}} : SwitchSet{}),
                     "INDEX.HTM"),
        {{"INDEX.HTM", std::string("<html><head><script>") + c.script +
                           "</script></head><body>index</body></html>"},
         {"B.HTM", Page("page b")}}));
    // The command's turn is over once it has run, the engine has reported
    // what it did of it (a reply to a script comes after what the page did
    // before), and the pane has taken that back.
    const auto commandDone = [&](std::size_t count) {
      if (!RunUntil([&] { return turns() >= before + count; })) return false;
      RunScript(v.view(), "1");
      return RunUntil([&] {
        return ShownUri(v.view()).find("#DO#") == std::string::npos &&
               v.pane().state() != PaneState::kLoading;
      });
    };
    const std::string index = v.w().location().panePrefix() + "INDEX.HTM";
    ASSERT_TRUE(v.WaitDocuments(1));
    ASSERT_TRUE(RunUntil([&] { return Text(v) == "index"; }));
    ASSERT_TRUE(commandDone(1));
    EXPECT_EQ(turns(), before + 1);
    EXPECT_EQ(v.lastLoaded(), index);
    EXPECT_FALSE(v.w().backAvailable());
    EXPECT_FALSE(v.w().forwardAvailable());
    EXPECT_EQ(v.pane().address().find("#DO#"), std::string::npos) << v.pane().address();
    EXPECT_EQ(v.w().contents().currentPageText(), "INDEX.HTM");
    const int loads = v.loads();
    RunScript(v.view(), "document.body.innerText = 'changed'; 1");
    v.w().RunCommand(ToolbarCommand::Reload);
    EXPECT_TRUE(RunUntil([&] { return v.loads() > loads && Text(v) == "index"; }, 10000))
        << Text(v);
    ASSERT_TRUE(commandDone(2));
    EXPECT_EQ(turns(), before + 2);
    EXPECT_EQ(v.lastLoaded().find("#DO#"), std::string::npos) << v.lastLoaded();
    EXPECT_FALSE(v.w().backAvailable());
    EXPECT_FALSE(v.w().forwardAvailable());
  }
  SetOpenHook({});
  // Once as the page loaded, once as it was reloaded.
  EXPECT_EQ(opened, std::vector<std::string>(2, "HTTPS://EXAMPLE.ORG/"));
  const std::vector<std::string> shown = {"T", "T", "H", "H", "A", "A", "B", "B"};
  ASSERT_EQ(RecordedBoxes().messages.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(RecordedBoxes().messages[i].first, shown[i]);
}

// A book in contents order without contents opens its home page, and Home
// goes there.
TEST(Links, ContentsOrderWithoutContentsOpensHome) {
  Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::Paging, '1'}}), "INDEX.HTM"),
                    {{"INDEX.HTM", Page("home")}, {"B.HTM", Page("page b")}}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  v.pane().Navigate("ebook://pages/B.HTM");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/B.HTM"));
  v.w().RunCommand(ToolbarCommand::Home);
  EXPECT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
}

}  // namespace
}  // namespace ebook::gui
