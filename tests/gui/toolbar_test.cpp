// The toolbar: layout from the settings, pictures, colours and the commands,
// and what its buttons show (the side panel, the About box).

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "delivery/ui/gtk/PrintPreview.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ui/AboutBox.h"
#include "viewer/ui/LogoImage.h"

namespace ebook::gui {
namespace {

// Opens books with chosen switches, settings and pictures, then checks the main window's strip and
// what its commands do to the page, side panel, About box and print preview. Book() turns a switch
// set into a book with two fixed pages, and the tests drive the window by button clicks or by
// RunCommand. Page loads are awaited by a running count of documents or by address, because they
// finish in the event loop. Message boxes are collected in RecordedBoxes(), shared between tests,
// so a test that expects an exact number of errors clears it before opening its Viewer.
const char kIndex[] = "<html><head><title>Index</title></head><body>index</body></html>";
const char kChapter[] = "<html><head><title>Chapter</title></head><body>chapter</body></html>";

// The list extra is taken by value so that the two pages can be appended and the whole moved on. A
// caller gives only the entries its test is about.
BookImage Book(const SwitchSet& switches, const std::string& more = "",
               std::vector<std::pair<std::string, std::string>> extra = {}) {
  extra.emplace_back("INDEX.HTM", kIndex);
  extra.emplace_back("CHAPTER.HTM", kChapter);
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM", more), std::move(extra));
}

using test::AllButtons;

TEST(Toolbar, ButtonsStandInPlacingOrderWithTheirSizes) {
  Viewer v(Book(AllButtons(), "[cTool]\r\nbuttonwidth=48\r\nbuttonheight=45\r\n"));
  MainWindow& w = v.w();
  // The placing order, which is not the book's numbering of the buttons.
  const ToolbarCommand order[] = {ToolbarCommand::Back,   ToolbarCommand::Next,
                                  ToolbarCommand::Stop,   ToolbarCommand::Reload,
                                  ToolbarCommand::Home,   ToolbarCommand::Contents,
                                  ToolbarCommand::Search, ToolbarCommand::Print,
                                  ToolbarCommand::About,  ToolbarCommand::Exit};
  // The buttons stand where the layout puts them (its rules have tests of
  // their own), in one row from the left edge, none over another.
  const ToolbarLayout& layout = w.toolbar().layout();
  // The first x the next button may use. GetRight() is the last pixel inside the button, hence the
  // + 1: a button 48 wide at x 0 ends at 47, and the next may start at 48.
  int nextFree = 0;
  for (int i = 0; i < 10; ++i) {
    const FlatButton& button = w.toolbar().Button(order[i]);
    // The layout lists its buttons in placing order, so index i means the same button here as in
    // order[].
    const ButtonPlacement& place = layout.buttons[i];
    EXPECT_TRUE(button.IsShown()) << i;
    EXPECT_EQ(button.GetPosition(), wxPoint(place.left, place.top)) << i;
    EXPECT_EQ(button.GetSize(), wxSize(48, 45)) << i;  // as the settings ask
    EXPECT_GE(button.GetPosition().x, nextFree) << i;
    nextFree = button.GetRect().GetRight() + 1;
  }
  EXPECT_EQ(w.toolbar().GetSize().y, layout.stripHeight);
  EXPECT_GT(layout.stripHeight, 45);
  EXPECT_EQ(w.toolbar().GetPosition().y, 0);
  // The built-in logo at the strip's right end, as tall as the strip.
  EXPECT_EQ(w.toolbar().logo().GetSize(), wxSize(kLogoWidth, layout.stripHeight));
  // GetRight() counts the last pixel inside, so a logo flush with the edge ends at the client
  // width less one.
  EXPECT_EQ(w.toolbar().logo().GetRect().GetRight(), w.toolbar().GetClientSize().x - 1);
}

TEST(Toolbar, HiddenButtonsTakeNoRoomAndToolbarHiddenHidesTheStrip) {
  {
    Viewer v(Book({{DataSwitch::SearchButton, '1'},
                   {DataSwitch::ExitButton, '1'},
                   {DataSwitch::ToolbarAtBottom, '1'}}));
    EXPECT_EQ(v.w().toolbar().Button(ToolbarCommand::Search).GetPosition().x, 0);
    // Exit follows Search directly: 48 pixels of default width and one of space give 49. If the
    // eight hidden buttons took room, it would stand further right.
    EXPECT_EQ(v.w().toolbar().Button(ToolbarCommand::Exit).GetPosition().x, 49);
    // Buttons are compared by address, so this also shows that none but these two is visible.
    for (auto* b : v.w().toolbar().buttons())
      EXPECT_EQ(b->IsShown(), b == &v.w().toolbar().Button(ToolbarCommand::Search) ||
                                  b == &v.w().toolbar().Button(ToolbarCommand::Exit));
    // The strip stands at the bottom.
    EXPECT_EQ(v.w().toolbar().GetPosition().y + v.w().toolbar().GetSize().y,
              v.w().GetClientSize().y);
  }
  {
    Viewer v(Book(
        {{DataSwitch::BackButton, '1'}, {DataSwitch::ToolbarHidden, '1'}, {DataSwitch::Logo, '1'}},
        "", {{"LOGO.ORVC", "not a bitmap"}, {"B1.ORVC", "not a bitmap"}}));
    EXPECT_FALSE(v.w().toolbar().IsShown());
    EXPECT_FALSE(v.w().toolbar().IsEnabled());
    // Nothing of the strip was read, so the bad pictures raised nothing.
    EXPECT_TRUE(RecordedBoxes().errors.empty());
    // The set-up went on to the start page.
    EXPECT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  }
}

TEST(Toolbar, CaptionsColoursAndBookPictures) {
  // The number in BL6 and B6 is the book's own for Search. LOGO.ORVC counts only with the Logo
  // switch, which is therefore set here.
  Viewer v(Book(
      {{DataSwitch::SearchButton, '1'}, {DataSwitch::PrintButton, '1'}, {DataSwitch::Logo, '1'}},
      "[cTool]\r\nBL6=Search\r\nbgColor=clbtnface\r\ntxColor=$00400000\r\n",
      {{"B6.ORVC", MakeBmp(20, 10, 9, 8, 7)}, {"LOGO.ORVC", MakeBmp(30, 20, 1, 2, 3)}}));
  MainWindow& w = v.w();
  EXPECT_EQ(w.toolbar().Button(ToolbarCommand::Search).caption(), "Search");
  EXPECT_EQ(w.sidePanel().search().searchButton().GetLabel(), "Search");
  // There is no BL line for Print, so its caption stays empty.
  EXPECT_EQ(w.toolbar().Button(ToolbarCommand::Print).caption(), "");
  EXPECT_EQ(w.toolbar().GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // The colour value has blue in its high digits and red in its low ones: $00400000 is blue 0x40
  // with no green or red.
  EXPECT_EQ(w.toolbar().Button(ToolbarCommand::Print).captionColour(), wxColour(0, 0, 0x40));
  ASSERT_TRUE(w.toolbar().Button(ToolbarCommand::Search).glyph().IsOk());
  EXPECT_EQ(w.toolbar().Button(ToolbarCommand::Search).glyph().GetSize(), wxSize(20, 10));
  // The bottom-left pixel's colour is the see-through one.
  ASSERT_NE(w.toolbar().Button(ToolbarCommand::Search).glyph().GetMask(), nullptr);
  EXPECT_EQ(w.toolbar().logo().picture().GetSize(), wxSize(30, 20));
  // The strip gives a book's logo the width of its picture, 30 here, in place of kLogoWidth.
  EXPECT_EQ(w.toolbar().logo().GetSize().x, 30);
  // Pictures that are not in the book keep the built-in ones.
  EXPECT_EQ(w.toolbar().Button(ToolbarCommand::Print).glyph().GetSize(), wxSize(16, 16));
}

// The designed captions fit the default button width in this desktop's font.
TEST(Toolbar, CaptionsFitTheDefaultButton) {
  Viewer v(Book(AllButtons(), "[cTool]\r\nBL10=Contents\r\nBL6=Search\r\nBL4=Home\r\n"));
  for (ToolbarCommand command :
       {ToolbarCommand::Contents, ToolbarCommand::Search, ToolbarCommand::Home}) {
    FlatButton& button = v.w().toolbar().Button(command);
    // Pins the default width first; with a wider button the fit below would prove nothing about
    // the default.
    ASSERT_EQ(button.GetSize().x, 48);
    wxClientDC dc(&button);
    // The text is measured in the button's own font, since a fresh DC need not have it.
    dc.SetFont(button.GetFont());
    // Four pixels are kept free for the edges, so a caption may be at most 44 wide on a button of
    // 48.
    EXPECT_LE(dc.GetTextExtent(button.caption()).x, button.GetSize().x - 4) << button.caption();
  }
}

// Each case gives the book one bad value or picture and expects exactly one error with the full
// message. The damaged logo has no entry in the table because its bytes must go in uncompressed,
// which the loop does by name.
TEST(Toolbar, BadColourOrPictureStopsTheSetUpWithItsMessage) {
  struct Case {
    const char* what;
    SwitchSet switches;
    std::string more;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* message;
  } cases[] = {
      {"colour",
       {{DataSwitch::BackButton, '1'}},
       "[cTool]\r\nbgColor=nocolour\r\n",
       {},
       "'nocolour' is not a valid integer value"},
      {"button picture",
       {{DataSwitch::BackButton, '1'}},
       "",
       {{"B3.ORVC", "GIF89a"}},
       "Bitmap image is not valid"},
      {"logo", {{DataSwitch::Logo, '1'}}, "", {{"LOGO.ORVC", "PNG"}}, "Bitmap image is not valid"},
      {"damaged logo",
       {{DataSwitch::Logo, '1'}},
       "",
       {},
       "This book is damaged: the stored data of its entry \"LOGO.ORVC\" is corrupt.\n(zlib: data "
       "error)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Errors left by the case before would spoil the count of one below.
    RecordedBoxes() = {};
    std::vector<std::pair<std::string, std::string>> entries = c.entries;
    entries.emplace_back("INDEX.HTM", kIndex);
    // The image is put together by hand, not by Book(), because a raw entry has to be appended.
    // Entries simply follow one another in the string, with the settings first.
    std::string image =
        test::MakeImage({{"XSE1.ORVC", SettingsText(Switches(c.switches), "INDEX.HTM", c.more)}});
    for (auto& [name, content] : entries) image += test::Entry(name, content);
    // The name is made a std::string because == on two const char* would compare addresses. The
    // bytes "xx" are no zlib stream, so unpacking them gives the data error.
    if (std::string(c.what) == "damaged logo") image += test::RawEntry("LOGO.ORVC", "xx");
    Viewer v{BookImage(image)};
    // This must be an ASSERT: the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
    EXPECT_EQ(RecordedBoxes().errors[0], c.message);
    // The set-up stopped at the strip: no page delivery, no page.
    EXPECT_TRUE(v.w().location().prefix().empty());
    EXPECT_EQ(v.pane().state(), PaneState::kBlank);
  }
}

// A bitmap header promising 16384 x 16384 pixels: a few bytes that would
// decode to a gigabyte.
std::string HugeBmpHeader() {
  // Starts from a valid 1 x 1 bitmap and changes only the size it claims, so the string stays a
  // few bytes long.
  std::string s = MakeBmp(1, 1, 0, 0, 0);
  // Width and height stand at offsets 18 and 22 of a BMP file as little-endian 32-bit numbers. The
  // bytes 0, 0x40, 0, 0 make 0x4000, which is 16384.
  for (const std::size_t at : {18u, 22u}) {
    s[at] = 0;
    s[at + 1] = 0x40;
    s[at + 2] = s[at + 3] = 0;
  }
  return s;
}

// Pictures beyond the total the viewer decodes for the book are not decoded:
// the logo and buttons keep their built-in pictures, one message names
// them, and the book opens.
TEST(Toolbar, PicturesBeyondTheTotalKeepTheBuiltInOnes) {
  RecordedBoxes() = {};
  Viewer v(Book({{DataSwitch::SearchButton, '1'}, {DataSwitch::Logo, '1'}}, "",
                {{"B6.ORVC", HugeBmpHeader()}, {"LOGO.ORVC", HugeBmpHeader()}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  // The message may come after the page has loaded, so it is waited for and not read at once.
  EXPECT_TRUE(RunUntil([] { return !RecordedBoxes().errors.empty(); }));
  ASSERT_EQ(RecordedBoxes().errors.size(), 1u);
  // The button is named by its number in the book, the 6 of B6.ORVC.
  EXPECT_NE(RecordedBoxes().errors[0].find("left out: logo, button 6."), std::string::npos)
      << RecordedBoxes().errors[0];
  EXPECT_EQ(v.w().toolbar().Button(ToolbarCommand::Search).glyph().GetSize(), wxSize(16, 16));
  // A decoded picture would be 16384 high, so a height under 1000 shows that the built-in logo is
  // still there.
  EXPECT_LT(v.w().toolbar().logo().picture().GetHeight(), 1000);
}

// WaitDocuments takes the total so far: the start page is 1, the chapter 2, Back makes 3 and Next
// 4. A step added in between shifts the numbers after it.
TEST(Toolbar, BackAndNextFollowTheHistoryOnlyInHistoryPaging) {
  Viewer v(Book(
      {{DataSwitch::BackButton, '1'}, {DataSwitch::NextButton, '1'}, {DataSwitch::Paging, '0'}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  // The first page has nothing before it.
  EXPECT_FALSE(v.w().backAvailable());
  // With an empty history the click must do nothing, so the address is still the start page's.
  v.w().toolbar().Button(ToolbarCommand::Back).Click();
  EXPECT_EQ(v.pane().address(), "ebook://pages/INDEX.HTM");

  v.pane().Navigate("ebook://pages/CHAPTER.HTM");
  ASSERT_TRUE(v.WaitDocuments(2));
  // The flag can change a little after the document has finished, so it is polled rather than read
  // once.
  ASSERT_TRUE(RunUntil([&] { return v.w().backAvailable(); }));
  EXPECT_FALSE(v.w().forwardAvailable());
  v.w().toolbar().Button(ToolbarCommand::Back).Click();
  ASSERT_TRUE(v.WaitDocuments(3));
  EXPECT_EQ(v.pane().address(), "ebook://pages/INDEX.HTM");
  ASSERT_TRUE(RunUntil([&] { return v.w().forwardAvailable() && !v.w().backAvailable(); }));
  v.w().toolbar().Button(ToolbarCommand::Next).Click();
  ASSERT_TRUE(v.WaitDocuments(4));
  EXPECT_EQ(v.pane().address(), "ebook://pages/CHAPTER.HTM");

  // Any other paging switch keeps the flags clear.
  Viewer other(Book({{DataSwitch::Paging, '2'}}));
  ASSERT_TRUE(other.WaitDocuments(1));
  other.pane().Navigate("ebook://pages/CHAPTER.HTM");
  ASSERT_TRUE(other.WaitDocuments(2));
  // Two pages have been shown by now, so in history paging this flag would be set.
  EXPECT_FALSE(other.w().backAvailable());
  // This book has no Back button switched on, so the command is run directly.
  other.w().RunCommand(ToolbarCommand::Back);
  EXPECT_NE(other.pane().state(), PaneState::kLoading);
}

TEST(Toolbar, HomeReloadAndStop) {
  // The book is opened at another page than its home page, so that Home has somewhere to go.
  Viewer v(Book({{DataSwitch::HomeButton, '1'}}), "chapter.htm");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/chapter.htm"));
  v.w().toolbar().Button(ToolbarCommand::Home).Click();
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  // Reload keeps the address as it is; only the count of loads can show that it happened.
  const int before = v.loads();
  v.w().toolbar().Button(ToolbarCommand::Reload).Click();
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  v.w().toolbar().Button(ToolbarCommand::Stop).Click();
  // Nothing is loading when Stop is clicked, so this checks that Stop does not itself leave the
  // pane in the loading state.
  EXPECT_NE(v.pane().state(), PaneState::kLoading);
}

TEST(Toolbar, AutoAdvanceTimerFollowsBackNextAndStop) {
  // The interval is in seconds and the period in milliseconds: 600 becomes 600000. Ten minutes is
  // long enough that the timer does not turn a page during the test.
  Viewer v(Book({{DataSwitch::AutoAdvance, '1'}}, "[cNav]\r\ninterval=600\r\n"));
  EXPECT_TRUE(v.w().autoAdvanceEnabled());
  EXPECT_EQ(v.w().autoAdvancePeriodMs(), 600000);
  EXPECT_TRUE(v.w().autoAdvanceRunning());
  // Stop switches automatic advance off as a whole, not just the running timer; both flags are
  // checked.
  v.w().RunCommand(ToolbarCommand::Stop);
  EXPECT_FALSE(v.w().autoAdvanceEnabled());
  EXPECT_FALSE(v.w().autoAdvanceRunning());
  v.w().RunCommand(ToolbarCommand::Back);  // Back only restarts the timer
  EXPECT_TRUE(v.w().autoAdvanceEnabled());
  // The page is still the first one, so Back brought the timer back without moving.
  EXPECT_EQ(ShownUri(v.view()), "ebook://pages/INDEX.HTM");
  // Stopped once more so that the flag checked after Next is set by Next and not left over from
  // Back.
  v.w().RunCommand(ToolbarCommand::Stop);
  v.w().RunCommand(ToolbarCommand::Next);
  EXPECT_TRUE(v.w().autoAdvanceEnabled());
}

TEST(SidePanel, SearchContentsAndCloseButtonsShowAndHideIt) {
  Viewer v(Book({{DataSwitch::SearchButton, '1'}, {DataSwitch::ContentsButton, '1'}}));
  MainWindow& w = v.w();
  EXPECT_FALSE(w.sidePanel().IsShown());
  w.toolbar().Button(ToolbarCommand::Search).Click();
  EXPECT_TRUE(w.sidePanel().searchShown());
  EXPECT_FALSE(w.sidePanel().contentsShown());
  EXPECT_TRUE(w.splitter().IsSplit());
  // A second click on the same button leaves the page open; the button shows and does not toggle.
  w.toolbar().Button(ToolbarCommand::Search).Click();
  EXPECT_TRUE(w.sidePanel().searchShown());
  // The panel shows one page at a time, so opening the contents puts the search away.
  w.toolbar().Button(ToolbarCommand::Contents).Click();
  EXPECT_TRUE(w.sidePanel().contentsShown());
  EXPECT_FALSE(w.sidePanel().searchShown());
  // Closing the page hides the whole panel and undoes the split, which gives the room back to the
  // book.
  w.sidePanel().contents().closeButton().Click();
  EXPECT_FALSE(w.sidePanel().IsShown());
  EXPECT_FALSE(w.sidePanel().contentsShown());
  EXPECT_FALSE(w.splitter().IsSplit());
  w.toolbar().Button(ToolbarCommand::Search).Click();
  w.sidePanel().search().closeButton().Click();
  EXPECT_FALSE(w.sidePanel().searchShown());
  // The search page's controls keep to the edges they are anchored to when
  // the panel is widened: the close button to the right edge, the search
  // field to both.
  w.toolbar().Button(ToolbarCommand::Search).Click();
  SearchPanel& search = w.sidePanel().search();
  // Measures from the last pixel inside the control, so the figure is one more than the free
  // pixels: a control ending at 189 in a width of 200 gives 11. Both measurements are made alike,
  // so they can be compared.
  const auto rightGap = [&search](const wxWindow& control) {
    return search.GetClientSize().x - control.GetRect().GetRight();
  };
  const wxRect fieldBefore = search.queryField().GetRect();
  const int closeGap = rightGap(search.closeButton());
  const int fieldGap = rightGap(search.queryField());
  EXPECT_GT(closeGap, 0);
  search.SetSize(search.GetSize().x + 40, search.GetSize().y);
  search.LayOut();  // whether or not the toolkit has sent the size event yet
  EXPECT_EQ(rightGap(search.closeButton()), closeGap);
  EXPECT_EQ(rightGap(search.queryField()), fieldGap);
  EXPECT_EQ(search.queryField().GetPosition(), fieldBefore.GetPosition());
  // The left edge stays and the right one follows the panel, so the field takes up the whole 40
  // pixels.
  EXPECT_EQ(search.queryField().GetSize().x, fieldBefore.width + 40);
}

TEST(AboutBox, ShowsTheBookInformationWithCaptionsOfTheMoment) {
  Viewer v(Book({{DataSwitch::AboutButton, '1'}},
                "[cInfo]\r\ntitle=Alpha\r\nabout=All about it\r\n[cTool]\r\nBL8=About\r\n"
                "[search]\r\n5=Shut\r\n"));
  // The box lives on the stack and the window is given only a pointer to it. It is destroyed
  // before v, so the pointer has to be cleared at the end of the test.
  AboutBox about(v.get());
  v.w().SetAboutBox(&about);
  // The caption is changed after the box was built; the title "Info" below therefore shows that it
  // is read when the box opens.
  v.w().toolbar().Button(ToolbarCommand::About).SetCaption("Info");
  // The second round shows that the same box can be opened again after it was closed.
  for (int round = 0; round < 2; ++round) {
    // Click() does not return while the modal box is open. The call queued here runs inside the
    // box's own event loop and ends it; without it the test would hang.
    wxTheApp->CallAfter([&about] {
      EXPECT_TRUE(about.IsModal());
      about.EndModal(wxID_CANCEL);
    });
    v.w().toolbar().Button(ToolbarCommand::About).Click();
    EXPECT_EQ(about.GetTitle(), "Info");
    // The word on the close button comes from key 5 of the [search] section.
    EXPECT_EQ(about.closeButton().GetLabel(), "Shut");
    EXPECT_EQ(about.text().GetValue(), "\nAlpha\n\nAll about it\n");
  }
  EXPECT_EQ(about.GetClientSize(), wxSize(kAboutBoxWidth, kAboutBoxHeight));
  v.w().SetAboutBox(nullptr);
}

TEST(Toolbar, PrintOpensAPreviewNeverThePrinter) {
  Viewer v(Book({{DataSwitch::PrintButton, '1'}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  v.w().toolbar().Button(ToolbarCommand::Print).Click();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() != nullptr; }));
  PrintPreview* preview = v.webkit().printPreview();
  ASSERT_TRUE(RunUntil([&] { return preview->loads() >= 1; }));
  // Copied now, because the preview can't be asked for its path once it is closed.
  const std::string pdf = preview->pdfPath();
  // A file of more than 100 bytes shows that something was written; file_size throws if the file
  // is not there.
  EXPECT_GT(std::filesystem::file_size(pdf), 100u);
  EXPECT_TRUE(preview->printButton()->IsShown());
  preview->Close();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() == nullptr; }));
  // The PDF belongs to the preview and must be gone from the disk once the preview is.
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace ebook::gui
