// The toolbar: layout from the settings, pictures, colours and the commands.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "delivery/ui/PrintPreview.h"
#include "viewer/ui/LogoImage.h"
#include "viewer/ui/FlatButton.h"
#include "viewer/ui/AboutBox.h"

namespace ebook::gui {
namespace {

const char kIndex[] = "<html><head><title>Index</title></head><body>index</body></html>";
const char kChapter[] = "<html><head><title>Chapter</title></head><body>chapter</body></html>";

BookImage Book(const std::map<int, char>& switches, const std::string& more = "",
               std::vector<std::pair<std::string, std::string>> extra = {}) {
  extra.emplace_back("INDEX.HTM", kIndex);
  extra.emplace_back("CHAPTER.HTM", kChapter);
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM", more), std::move(extra));
}

std::map<int, char> AllButtons() {
  std::map<int, char> on;
  for (int i = 0; i <= 9; ++i) on[i] = '1';
  return on;
}

TEST(Toolbar, ButtonsStandInPlacingOrderWithTheirSizes) {
  Viewer v(Book(AllButtons(), "[cTool]\r\nbuttonwidth=48\r\nbuttonheight=45\r\n"));
  MainWindow& w = v.w();
  FlatButton* const order[] = {w.SpeedButton1, w.SpeedButton2,  w.SpeedButton5, w.SpeedButton3,
                                w.SpeedButton4, w.SpeedButton12, w.SpeedButton6, w.SpeedButton7,
                                w.SpeedButton8, w.SpeedButton9};
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(order[i]->IsShown()) << i;
    EXPECT_EQ(order[i]->GetPosition(), wxPoint(49 * i, 1)) << i;
    EXPECT_EQ(order[i]->GetSize(), wxSize(48, 45)) << i;
  }
  EXPECT_EQ(w.Panel1->GetSize().y, 51);
  EXPECT_EQ(w.Panel1->GetPosition().y, 0);
  // The built-in logo at the strip's right end, as tall as the strip.
  EXPECT_EQ(w.Image1->GetSize(), wxSize(48, 51));
  EXPECT_EQ(w.Image1->GetPosition().x, w.Panel1->GetClientSize().x - 48);
}

TEST(Toolbar, HiddenButtonsTakeNoRoomAndSwitch18HidesTheStrip) {
  {
    Viewer v(Book({{5, '1'}, {8, '1'}, {33, '1'}}));
    EXPECT_EQ(v.w().SpeedButton6->GetPosition().x, 0);
    EXPECT_EQ(v.w().SpeedButton9->GetPosition().x, 49);
    for (auto* b : v.w().toolbarButtons)
      EXPECT_EQ(b->IsShown(), b == v.w().SpeedButton6 || b == v.w().SpeedButton9);
    // Switch 33: the strip stands at the bottom.
    EXPECT_EQ(v.w().Panel1->GetPosition().y + v.w().Panel1->GetSize().y, v.w().GetClientSize().y);
  }
  {
    Viewer v(Book({{0, '1'}, {18, '1'}, {15, '1'}}, "",
                  {{"LOGO.ORVC", "not a bitmap"}, {"B1.ORVC", "not a bitmap"}}));
    EXPECT_FALSE(v.w().Panel1->IsShown());
    EXPECT_FALSE(v.w().Panel1->IsEnabled());
    // Nothing of the strip was read, so the bad pictures raised nothing.
    EXPECT_TRUE(RecordedBoxes().errors.empty());
    EXPECT_EQ(v.w().setupEndedAtStep(), 0);
  }
}

TEST(Toolbar, CaptionsColoursAndBookPictures) {
  Viewer v(Book({{5, '1'}, {6, '1'}, {15, '1'}},
                "[cTool]\r\nBL6=Search\r\nbgColor=clbtnface\r\ntxColor=$00400000\r\n",
                {{"B6.ORVC", MakeBmp(20, 10, 9, 8, 7)}, {"LOGO.ORVC", MakeBmp(30, 20, 1, 2, 3)}}));
  MainWindow& w = v.w();
  EXPECT_EQ(w.SpeedButton6->caption(), "Search");
  EXPECT_EQ(w.Button1->GetLabel(), "Search");
  EXPECT_EQ(w.SpeedButton7->caption(), "");
  EXPECT_EQ(w.Panel1->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  EXPECT_EQ(w.SpeedButton7->captionColour(), wxColour(0, 0, 0x40));
  ASSERT_TRUE(w.SpeedButton6->glyph().IsOk());
  EXPECT_EQ(w.SpeedButton6->glyph().GetSize(), wxSize(20, 10));
  // The bottom-left pixel's colour is the see-through one.
  ASSERT_NE(w.SpeedButton6->glyph().GetMask(), nullptr);
  EXPECT_EQ(w.Image1->picture().GetSize(), wxSize(30, 20));
  EXPECT_EQ(w.Image1->GetSize().x, 30);
  // Pictures that are not in the book keep the built-in ones.
  EXPECT_EQ(w.SpeedButton7->glyph().GetSize(), wxSize(16, 16));
}

TEST(Toolbar, BadColourOrPictureStopsTheSetUpWithItsMessage) {
  struct Case {
    const char* what;
    std::map<int, char> switches;
    std::string more;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* message;
  } cases[] = {
      {"colour",
       {{0, '1'}},
       "[cTool]\r\nbgColor=nocolour\r\n",
       {},
       "'nocolour' is not a valid integer value"},
      {"button picture", {{0, '1'}}, "", {{"B3.ORVC", "GIF89a"}}, "Bitmap image is not valid"},
      {"logo", {{15, '1'}}, "", {{"LOGO.ORVC", "PNG"}}, "Bitmap image is not valid"},
      {"damaged logo", {{15, '1'}}, "", {}, "data error"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedBoxes() = {};
    std::vector<std::pair<std::string, std::string>> entries = c.entries;
    entries.emplace_back("INDEX.HTM", kIndex);
    std::string image =
        test::MakeImage({{"XSE1.ORVC", SettingsText(Switches(c.switches), "INDEX.HTM", c.more)}});
    for (auto& [name, content] : entries) image += test::Entry(name, content);
    if (std::string(c.what) == "damaged logo") image += test::RawEntry("LOGO.ORVC", "xx");
    Viewer v{BookImage(image)};
    EXPECT_EQ(v.w().setupEndedAtStep(), 7);
    ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
    EXPECT_EQ(RecordedBoxes().errors[0], c.message);
    EXPECT_TRUE(v.w().locationPrefix().empty());  // no page delivery after the error
  }
}

TEST(Toolbar, BackAndNextFollowTheHistoryOnlyWithSwitch19Zero) {
  Viewer v(Book({{0, '1'}, {1, '1'}, {19, '0'}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  // The first page has nothing before it.
  EXPECT_FALSE(v.w().backAvailable());
  v.w().SpeedButton1->Click();
  EXPECT_EQ(v.pane().LocationURL(), "ebook://pages/INDEX.HTM");

  v.pane().Navigate("ebook://pages/CHAPTER.HTM");
  ASSERT_TRUE(v.WaitDocuments(2));
  ASSERT_TRUE(RunUntil([&] { return v.w().backAvailable(); }));
  EXPECT_FALSE(v.w().forwardAvailable());
  v.w().SpeedButton1->Click();
  ASSERT_TRUE(v.WaitDocuments(3));
  EXPECT_EQ(v.pane().LocationURL(), "ebook://pages/INDEX.HTM");
  ASSERT_TRUE(RunUntil([&] { return v.w().forwardAvailable() && !v.w().backAvailable(); }));
  v.w().SpeedButton2->Click();
  ASSERT_TRUE(v.WaitDocuments(4));
  EXPECT_EQ(v.pane().LocationURL(), "ebook://pages/CHAPTER.HTM");

  // Any other switch 19 keeps the flags clear.
  Viewer other(Book({{19, '2'}}));
  ASSERT_TRUE(other.WaitDocuments(1));
  other.pane().Navigate("ebook://pages/CHAPTER.HTM");
  ASSERT_TRUE(other.WaitDocuments(2));
  EXPECT_FALSE(other.w().backAvailable());
  other.w().SpeedButton1Click();
  EXPECT_FALSE(other.pane().Busy());
}

TEST(Toolbar, HomeReloadAndStop) {
  Viewer v(Book({{3, '1'}}), "chapter.htm");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/chapter.htm"));
  v.w().SpeedButton4->Click();
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  const int before = v.pane().documentsCompleted();
  v.w().SpeedButton3->Click();
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  v.w().SpeedButton5->Click();
  EXPECT_FALSE(v.pane().Busy());
}

TEST(Toolbar, AutoAdvanceTimerFollowsBackNextAndStop) {
  Viewer v(Book({{26, '1'}}, "[cNav]\r\ninterval=600\r\n"));
  EXPECT_TRUE(v.w().timerEnabled());
  EXPECT_EQ(v.w().timerPeriodMs(), 600000);
  EXPECT_TRUE(v.w().Timer1.IsRunning());
  v.w().SpeedButton5Click();
  EXPECT_FALSE(v.w().timerEnabled());
  EXPECT_FALSE(v.w().Timer1.IsRunning());
  v.w().SpeedButton1Click();  // Back only restarts the timer
  EXPECT_TRUE(v.w().timerEnabled());
  EXPECT_EQ(v.pane().LocationURL(), "ebook://pages/INDEX.HTM");
  v.w().SpeedButton5Click();
  v.w().SpeedButton2Click();
  EXPECT_TRUE(v.w().timerEnabled());
}

TEST(Toolbar, SearchContentsAndCloseButtonsShowTheSidePanel) {
  Viewer v(Book({{5, '1'}, {9, '1'}}));
  MainWindow& w = v.w();
  EXPECT_FALSE(w.Panel2->IsShown());
  w.SpeedButton6->Click();
  EXPECT_TRUE(w.SearchPanel->IsShown());
  EXPECT_FALSE(w.TocPanel->IsShown());
  EXPECT_TRUE(w.Splitter1->IsSplit());
  w.SpeedButton6->Click();
  EXPECT_TRUE(w.SearchPanel->IsShown());
  w.SpeedButton12->Click();
  EXPECT_TRUE(w.TocPanel->IsShown());
  EXPECT_FALSE(w.SearchPanel->IsShown());
  w.SpeedButton11->Click();
  EXPECT_FALSE(w.Panel2->IsShown());
  EXPECT_FALSE(w.TocPanel->IsShown());
  EXPECT_FALSE(w.Splitter1->IsSplit());
  w.SpeedButton6->Click();
  w.SpeedButton10->Click();
  EXPECT_FALSE(w.SearchPanel->IsShown());
  // Designed places of the search page's controls.
  w.SpeedButton6->Click();
  EXPECT_EQ(w.Edit1->GetPosition(), wxPoint(8, 104));
  EXPECT_EQ(w.SpeedButton10->GetPosition().x, w.SearchPanel->GetClientSize().x - 22);
}

TEST(Toolbar, AboutShowsTheBookInformationWithCaptionsOfTheMoment) {
  Viewer v(Book({{7, '1'}},
                "[cInfo]\r\ntitle=Alpha\r\nabout=All about it\r\n[cTool]\r\nBL8=About\r\n"
                "[search]\r\n5=Shut\r\n"));
  AboutBox about(v.get());
  v.w().SetAboutBox(&about);
  v.w().SpeedButton8->SetCaption("Info");
  for (int round = 0; round < 2; ++round) {
    wxTheApp->CallAfter([&about] {
      EXPECT_TRUE(about.IsModal());
      about.EndModal(wxID_CANCEL);
    });
    v.w().SpeedButton8->Click();
    EXPECT_EQ(about.GetTitle(), "Info");
    EXPECT_EQ(about.Button1->GetLabel(), "Shut");
    EXPECT_EQ(about.aboutms->GetValue(), "\nAlpha\n\nAll about it\n");
  }
  EXPECT_EQ(about.GetClientSize(), wxSize(361, 277));
  v.w().SetAboutBox(nullptr);
}

TEST(Toolbar, PrintOpensAPreviewNeverThePrinter) {
  Viewer v(Book({{6, '1'}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  v.w().SpeedButton7->Click();
  ASSERT_TRUE(RunUntil([&] { return v.pane().printPreview() != nullptr; }));
  PrintPreview* preview = v.pane().printPreview();
  ASSERT_TRUE(RunUntil([&] { return preview->loads() >= 1; }));
  const std::string pdf = preview->pdfPath();
  EXPECT_GT(std::filesystem::file_size(pdf), 100u);
  EXPECT_TRUE(preview->printButton()->IsShown());
  preview->Close();
  ASSERT_TRUE(RunUntil([&] { return v.pane().printPreview() == nullptr; }));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace ebook::gui
