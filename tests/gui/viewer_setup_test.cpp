// The main window's set-up in both delivery modes, and the start page.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/splitter.h>

#include <filesystem>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "common/ui/UserMessages.h"
#include "delivery/BookAddress.h"
#include "navigation/ContentsStream.h"

namespace ebook::gui {
namespace {

namespace fs = std::filesystem;

const char kIndex[] =
    "<html><head><title>Index</title><link rel=stylesheet href='style.css'></head>"
    "<body><a id=next href='Chapter.htm'>next</a><img id=pic src='images/Dot.bmp'></body></html>";
const char kChapter[] = "<html><head><title>Chapter</title></head><body>chapter</body></html>";
const char kStyle[] = "body { background: rgb(1, 2, 3); }";

std::vector<std::pair<std::string, std::string>> Pages() {
  return {{"INDEX.HTM", kIndex},
          {"CHAPTER.HTM", kChapter},
          {"STYLE.CSS", kStyle},
          {"IMAGES/DOT.BMP", MakeBmp(4, 3, 255, 0, 0)}};
}

// Asked of the page itself: the view's title property reaches the UI process
// on its own schedule, sometimes after the load has finished.
std::string Title(Viewer& v) { return RunScript(v.view(), "document.title"); }

TEST(ViewerSetup, ProtocolModeServesPagesStylesAndPicturesFromMemory) {
  Viewer v(MakeBook(
      SettingsText(Switches({{DataSwitch::BackButton, '1'}, {DataSwitch::NextButton, '1'}}),
                   "INDEX.HTM",
                   "[cInfo]\r\ntitle=  Alpha Book  \r\n[cEve]\r\nwidth=800\r\n"
                   "height=600\r\n"),
      Pages()));
  // The set-up ran to its end: the start page shows.
  EXPECT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  EXPECT_EQ(v.w().location().prefix(), std::string(kBookPrefix));
  EXPECT_TRUE(v.w().protocol().served());
  EXPECT_EQ(v.w().GetTitle(), "Alpha Book");
  EXPECT_EQ(wxTheApp->GetAppDisplayName(), "Alpha Book");
  EXPECT_EQ(v.w().GetSize(), wxSize(800, 600));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  EXPECT_EQ(Title(v), "Index");
  // Style sheet and picture came through the scheme as well, whatever the
  // letter case of the references.
  EXPECT_EQ(RunScript(v.view(), "getComputedStyle(document.body).backgroundColor"), "rgb(1, 2, 3)");
  EXPECT_EQ(RunScript(v.view(), "String(document.getElementById('pic').naturalWidth)"), "4");
  EXPECT_TRUE(RecordedBoxes().errors.empty());
}

// A page the book lacks is named on a short page of the viewer's own.
TEST(ViewerSetup, MissingPageIsNamedAndDamagedPageIsAnError) {
  auto pages = Pages();
  pages.emplace_back("BROKEN.HTM", "");
  BookImage image(test::MakeImage({{"XSE1.ORVC", SettingsText(Switches({}), "INDEX.HTM")},
                                   {"INDEX.HTM", kIndex}}) +
                  test::RawEntry("BROKEN.HTM", "not zlib"));
  Viewer v(std::move(image));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));

  const int before = v.loads();
  v.pane().Navigate("ebook://pages/NOPE.HTM");
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  EXPECT_EQ(v.pane().address(), "ebook://pages/NOPE.HTM");
  const std::string shown = RunScript(v.view(), "document.body ? document.body.innerText : ''");
  EXPECT_NE(shown.find("not in the book"), std::string::npos) << shown;
  EXPECT_NE(shown.find("NOPE.HTM"), std::string::npos) << shown;

  v.pane().Navigate("ebook://pages/BROKEN.HTM");
  ASSERT_TRUE(v.WaitDocuments(before + 2));
  // The engine's error page names zlib's message; no half page is shown.
  EXPECT_TRUE(RunUntil(
      [&] {
        return RunScript(v.view(), "document.body ? document.body.innerText : ''")
                   .find("data error") != std::string::npos;
      },
      10000));
  EXPECT_TRUE(RunUntil([&] { return v.pane().state() == PaneState::kFailed; }, 10000));
}

TEST(ViewerSetup, FolderModeWaitsForTheFirstPageAndResolvesLetterCase) {
  Viewer v(MakeBook(
      SettingsText(Switches({{DataSwitch::FolderMode, '1'}, {DataSwitch::BackButton, '1'}}),
                   "index.htm"),
      Pages()));
  // SetUpFromSettings returned only after the first page had loaded.
  EXPECT_GE(v.loads(), 1);
  const std::string folder = v.w().location().prefix();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(folder + "INDEX.HTM"));
  EXPECT_FALSE(fs::is_symlink(folder + "INDEX.HTM"));
  // The home page is named in lower case; the file is stored in upper case.
  EXPECT_EQ(v.pane().address(), "file://" + folder + "index.htm");
  EXPECT_EQ(Title(v), "Index");
  EXPECT_EQ(RunScript(v.view(), "getComputedStyle(document.body).backgroundColor"), "rgb(1, 2, 3)");
  EXPECT_EQ(RunScript(v.view(), "String(document.getElementById('pic').naturalWidth)"), "4");
  const int before = v.loads();
  RunScript(v.view(), "document.getElementById('next').click(); 1");
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  EXPECT_EQ(v.pane().address(), "file://" + folder + "Chapter.htm");
  EXPECT_EQ(RunScript(v.view(), "document.title"), "Chapter");
}

// A page the file system refuses (its name is too long) is left out; the
// book still opens on its home page and one box names what is missing.
TEST(ViewerSetup, FolderModeOpensWithoutPagesTheDiskRefusesAndNamesThem) {
  auto pages = Pages();
  pages.emplace_back(std::string(300, 'L') + ".HTM", "<p>too long</p>");
  Viewer v(MakeBook(
      SettingsText(Switches({{DataSwitch::FolderMode, '1'}, {DataSwitch::BackButton, '1'}}),
                   "index.htm"),
      pages));
  EXPECT_EQ(Title(v), "Index");
  ASSERT_TRUE(RunUntil([] { return !RecordedBoxes().errors.empty(); }));
  ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
  EXPECT_NE(RecordedBoxes().errors[0].find(std::string(28, 'L') + "..." + std::string(24, 'L') +
                                           ".HTM: "),
            std::string::npos)
      << RecordedBoxes().errors[0];
}

TEST(ViewerSetup, EmptyDataEndsTheSetUpAfterTheTitle) {
  Viewer v(MakeBook("[cInfo]\r\ntitle=\r\n", Pages()));
  EXPECT_TRUE(RecordedBoxes().errors.empty());  // a designed end, not an error
  EXPECT_EQ(v.w().GetTitle(), "eBook");
  EXPECT_TRUE(v.w().location().prefix().empty());
  EXPECT_TRUE(v.w().toolbar().IsShown());
  for (auto* button : v.w().toolbar().buttons()) EXPECT_FALSE(button->IsShown());
  EXPECT_EQ(v.pane().state(), PaneState::kBlank);
}

TEST(ViewerSetup, StartMessageComesBeforeTheFirstPageAndPanelOpensWithContents) {
  Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM",
                                 "[cEve]\r\nstart=Welcome\r\n[PFiles]\r\nUseTOCauto=1\r\n"),
                    Pages()));
  ASSERT_EQ(RecordedBoxes().messages.size(), 1u);
  EXPECT_EQ(RecordedBoxes().messages[0].first, "Welcome");
  EXPECT_EQ(RecordedBoxes().messages[0].second, "ORVELA eBook");
  EXPECT_TRUE(v.w().sidePanel().contentsShown());
  EXPECT_FALSE(v.w().sidePanel().searchShown());
  EXPECT_TRUE(v.w().splitter().IsSplit());
}

// Book text is windows-1252 unless it is valid UTF-8, in every box and in the
// title: the quotes and the euro sign are where Latin-1 would show controls.
TEST(ViewerSetup, BookTextReachesBoxesAndTitleAsWindows1252) {
  const std::string quotedQ = "\xE2\x80\x9CQ\xE2\x80\x9D";  // the title, in UTF-8
  Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM",
                                 "[cInfo]\r\ntitle=\x93Q\x94\r\n"
                                 "[cEve]\r\nstart=\x93Hi\x94 \x80 5\r\nclose=\x80\r\n"),
                    Pages()));
  ASSERT_EQ(RecordedBoxes().messages.size(), 1u);
  EXPECT_EQ(RecordedBoxes().messages[0].first, "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x82\xAC 5");
  EXPECT_EQ(RecordedBoxes().messages[0].second, quotedQ);
  EXPECT_EQ(v.w().GetTitle().utf8_string(), quotedQ);
  ASSERT_TRUE(v.CloseAndWait());
  ASSERT_EQ(RecordedBoxes().messages.size(), 2u);
  EXPECT_EQ(RecordedBoxes().messages[1].first, "\xE2\x82\xAC");

  // Every other box goes the same way; valid UTF-8 stays as it is.
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {{"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
               {"caf\xC3\xA9", "caf\xC3\xA9"},
               {"\x80", "\xE2\x82\xAC"}};
  for (const auto& c : cases) {
    RecordedBoxes() = {};
    ShowMessage(c.text, c.text);
    ReportError(c.text);
    ASSERT_EQ(RecordedBoxes().messages.size(), 1u);
    EXPECT_EQ(RecordedBoxes().messages[0].first, c.shown);
    EXPECT_EQ(RecordedBoxes().messages[0].second, c.shown);
    ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
    EXPECT_EQ(RecordedBoxes().errors[0], c.shown);
  }
}

// A book file cut short inside a page says so at the start, naming it; the
// rest of the book opens.
TEST(ViewerSetup, ABookFileCutShortInAPageSaysSo) {
  RecordedBoxes() = {};
  std::string image = test::MakeImage({{"XSE1.ORVC", SettingsText(Switches({}), "INDEX.HTM")},
                                       {"INDEX.HTM", kIndex},
                                       {"LAST.HTM", "<p>the last page</p>"}});
  image.resize(image.size() - 5);  // inside its end marker
  Viewer v{BookImage(image)};
  EXPECT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM")) << v.pane().address();
  ASSERT_TRUE(RunUntil([] { return !RecordedBoxes().errors.empty(); }, 5000));
  EXPECT_EQ(RecordedBoxes().errors[0],
            "This book is damaged: the stored data of its entry \"LAST.HTM\" ends before its zlib "
            "stream does.\nThe book file was cut short (truncated) or not copied whole.\n(zlib: "
            "buffer error)");
}

TEST(ViewerSetup, SettingsThatCannotBeReadStopAtTheirStep) {
  BookImage image(test::MakeImage({{"INDEX.HTM", kIndex}}) +
                  test::RawEntry("XSE1.ORVC", "damaged"));
  Viewer v(std::move(image));
  ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
  EXPECT_EQ(RecordedBoxes().errors[0],
            "This book is damaged: the stored data of its entry \"XSE1.ORVC\" is corrupt.\n(zlib: "
            "data error)");
  // The designed window, shown, with nothing the settings would have set.
  EXPECT_TRUE(v.w().IsShown());
  EXPECT_EQ(v.w().GetTitle(), "eBook");
  EXPECT_TRUE(v.w().location().prefix().empty());
  for (auto* button : v.w().toolbar().buttons()) EXPECT_FALSE(button->IsShown());
  EXPECT_EQ(v.pane().state(), PaneState::kBlank);
}

struct StartCase {
  const char* what;
  const char* argument;
  bool bookmarkSetting;
  const char* stored;
  bool contentsOrder;
  const char* expected;
};

TEST(ViewerSetup, StartAddressFollowsArgumentBookmarkAndContentsOrder) {
  const StartCase cases[] = {
      {"home page", "", true, "", false, "ebook://pages/INDEX.HTM"},
      {"bookmark", "", true, "ebook://pages/CHAPTER.HTM", false, "ebook://pages/CHAPTER.HTM"},
      {"bookmark off", "", false, "ebook://pages/CHAPTER.HTM", false, "ebook://pages/INDEX.HTM"},
      {"argument beats bookmark", "chapter.htm", true, "ebook://pages/INDEX.HTM", false,
       "ebook://pages/chapter.htm"},
      {"deltemp is no page", "deltemp", true, "", false, "ebook://pages/INDEX.HTM"},
      {"contents order", "chapter.htm", true, "ebook://pages/INDEX.HTM", true,
       "ebook://pages/SECOND.HTM"},
  };
  // Contents with one node whose page is SECOND.HTM.
  ContentsTree toc;
  toc.AddTopLevel("Second", MakeContentsRecord("SECOND.HTM"));
  const std::string stream = WriteContentsStream(toc);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto pages = Pages();
    pages.emplace_back("SECOND.HTM", "<title>Second</title>");
    pages.emplace_back("XTOC.ORVC", stream);
    const std::string more = std::string("[cEve]\r\nbookmark=") + (c.bookmarkSetting ? "1" : "0") +
                             "\r\n[cInfo]\r\ntitle=T\r\n[PFiles]\r\nUseTOC=1\r\n";
    MemoryBookmarkStore store;
    store.Write("T", "", c.stored);
    Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::Paging, c.contentsOrder ? '1' : '0'}}),
                                   "INDEX.HTM", more),
                      pages),
             c.argument, &store);
    EXPECT_TRUE(v.WaitAddress(c.expected)) << v.pane().address();
    EXPECT_EQ(v.w().storedBookmark(), c.bookmarkSetting ? c.stored : "");
  }
}

// A bookmark kept by an edition in one delivery mode opens the same page in
// an edition in the other.
TEST(ViewerSetup, BookmarkOpensTheSamePageInTheOtherMode) {
  const struct {
    char folderMode;
    const char* stored;
  } cases[] = {
      {'1', "ebook://pages/CHAPTER.HTM#top"},
      {'0', "/tmp/TMP1-2/CHAPTER.HTM#top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    MemoryBookmarkStore store;
    store.Write("T", "", c.stored);
    Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::FolderMode, c.folderMode}}), "INDEX.HTM",
                                   "[cEve]\r\nbookmark=1\r\n[cInfo]\r\ntitle=T\r\n"),
                      Pages()),
             "", &store);
    const std::string& prefix = v.w().location().prefix();
    const std::string shown = c.folderMode == '1' ? "file://" + prefix : prefix;
    EXPECT_TRUE(v.WaitAddress(shown + "CHAPTER.HTM#top")) << v.pane().address();
    EXPECT_EQ(Title(v), "Chapter");
  }
}

}  // namespace
}  // namespace ebook::gui
