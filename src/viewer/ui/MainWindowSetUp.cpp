// The main window's set-up from the book settings: the window, the bookmark,
// the title, the toolbar, the contents, the page delivery and the start page,
// in that order; the contents tree is filled and the keyword index read once
// the start page is asked for.

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/ui/Accessible.h"
#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "common/ui/UserMessages.h"
#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "delivery/MissingPage.h"
#include "delivery/ui/PagePane.h"
#include "navigation/ContentsStream.h"
#include "navigation/ui/ContentsPanel.h"
#include "viewer/BookPictures.h"
#include "viewer/StartAddress.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

namespace {

// Outer sizes from the settings are kept within what a screen can show.
constexpr int kMaxWindowSide = 16384;

}  // namespace

void MainWindow::SetUpFromSettings() {
  // Nothing reported yet.
  backAvailable_ = forwardAvailable_ = pageLoaded_ = false;

  // The settings, applied to the window as they come.
  if (settingsError_) std::rethrow_exception(settingsError_);
  settings_ = readSettings_.value_or(BookSettings{});
  if (settings_.contentsEnabled && !settings_.data.empty()) StartLoadingContents();
  pane_->SetInputFilter(settings_.InputFilterOn());
  pane_->SetWindowTexts(settings_.texts);
  UseMissingPageWording(settings_.texts.missing);
  ApplySettingsToWindow();
  RestoreReadingView();

  if (settings_.bookmark) ReadBookmark();
  if (!settings_.title.empty()) {
    SetTitle(ToWx(settings_.title));
    wxTheApp->SetAppDisplayName(ToWx(settings_.title));
  }

  // A book file cut short has lost what came after the cut (the settings
  // come last): say so, as nothing else may. The contents, when loaded, say
  // it themselves.
  const bool contentsRead = settings_.contentsEnabled && !settings_.data.empty();
  if (const std::string cut = image_.EntryCutShort();
      !cut.empty() && !(cut == kContentsEntry && contentsRead))
    CallAfter([message = InflateError::CutShort(cut).Explained()] { ReportError(message); });

  // A book without switches keeps the designed window and shows no page.
  if (settings_.data.empty()) return;

  if (settings_.ToolbarAtBottom()) {
    frameSizer_->Detach(toolbar_);
    frameSizer_->Add(toolbar_, 0, wxEXPAND);
    // Tab reaches it last, as it stands.
    toolbar_->MoveAfterInTabOrder(splitter_);
    Layout();
  }
  // Pictures beyond the total are named once, over the window that shows
  // the built-in ones instead (the splash has skipped its own by the same rule).
  const std::vector<BookPicture> leftOut =
      PicturesBeyondTotal(BookPicturesOf(image_, settings_.BookLogo()));
  toolbar_->Apply(settings_, image_, settings_.buttonWidth, settings_.buttonHeight, leftOut);
  if (const std::string message = PicturesLeftOutMessage(leftOut); !message.empty())
    CallAfter([message] { ReportError(message); });

  // The start message comes before the window shows.
  if (!settings_.startMessage.empty())
    ebook::ShowMessage(settings_.startMessage, FromWx(wxTheApp->GetAppDisplayName()));

  if (settings_.contentsOpenAtStart) sidePanel_->ShowContents();

  SetUpPageDelivery();
  // While the engine starts on the first page: the first page needs none of it.
  LoadIndex();
  if (settings_.AutoAdvance()) EnableAutoAdvance(true);
}

void MainWindow::ApplySettingsToWindow() {
  using Frame = BookSettings::Frame;
  using State = BookSettings::StartState;
  if (settings_.AutoAdvance()) autoAdvancePeriodMs_ = settings_.TimerPeriodMs();
  const int width = std::clamp<int>(settings_.width, 1, kMaxWindowSide);
  const int height = std::clamp<int>(settings_.height, 1, kMaxWindowSide);
  SetSize(width, height);

  // Only frames with a caption start minimised, maximised or where the
  // system places them.
  const Frame frame = settings_.FrameKind();
  startState_ = (frame == Frame::Fixed || frame == Frame::Sizeable) ? settings_.WindowStartState()
                                                                    : State::Centred;
  if (startState_ == State::Centred) CentreOnScreen();

  toolbar_->SetCaptions(settings_);
  sidePanel_->contents().SetTitle(ToWx(settings_.texts.contents));
  sidePanel_->contents().SetFilterHint(ToWx(settings_.texts.contentsfilter));
  sidePanel_->contents().closeButton().SetSpokenName(CloseButtonName());
  // Made before the settings came (or again): it takes them now.
  if (sidePanel_->searchMade()) ApplySettingsToSearch(sidePanel_->search());
}

wxString MainWindow::CloseButtonName() const {
  // A screen reader names every "X" by the book's close text.
  wxString name = ToWx(settings_.searchTexts[4]);
  if (name.Trim(true).Trim(false).empty()) name = "Close";
  return name;
}

void MainWindow::ApplySettingsToSearch(SearchPanel& search) {
  search.SetCaptions(settings_, toolbar_->Button(ToolbarCommand::Search).caption());
  search.closeButton().SetSpokenName(CloseButtonName());
  // The search panel's buttons with an empty caption read as what they do.
  const auto nameIfBlank = [](wxButton& button, const wxString& name) {
    wxString caption = button.GetLabel();
    if (caption.Trim(true).Trim(false).empty())
      DescribeForAccessibility(button, AccessibleRole::kPushButton, name, "");
  };
  nameIfBlank(search.searchButton(), "Search");
  nameIfBlank(search.findInPageButton(), ToWx(BookSettings().searchTexts[1]));
  DescribeTreeForAccessibility(search.resultsTree(), ToWx(settings_.searchTexts[3]));
}

void MainWindow::SetUpPageDelivery() {
  if (settings_.FolderMode()) {
    delivery_.SetUpFolderMode(*pane_, settings_.texts.leftout);
  } else {
    delivery_.SetUpProtocolMode();
  }
  contents_.SetLocation(location());
  links_.SetLocation(location());
  OpenStartPage();
  if (settings_.FolderMode()) {
    pane_->WaitWhileLoading();
    delivery_.StartReferenceAliasing();
    // Pages the disk refused are named once, over the book that opened
    // without them.
    if (const std::string& problems = delivery_.extractionProblems(); !problems.empty())
      CallAfter([problems] { ReportError(problems); });
  }
}

void MainWindow::OpenStartPage() {
  StartAddressInput in;
  in.location = location();
  in.home = settings_.home;
  in.bookmarkSetting = settings_.bookmark;
  // A bookmark made in the other delivery mode opens the same page in this one.
  const std::string bookmark = location().StoredAddressHere(MendStoredBookmark(
      BookmarkAddressOf(storedBookmark_), location(), [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
      }));
  in.storedBookmark = bookmark;
  in.argument = firstArgument_;
  in.contentsOrder = settings_.ContentsOrder();
  if (in.contentsOrder) FinishLoadingContents();
  in.hasContents = !contents_.tree().empty();
  const StartPage start = ChooseStartPage(in);
  if (start.firstContentsNode)
    contents_.tree().Select(contents_.tree().First());
  else
    pane_->Navigate(start.address);
}

void MainWindow::StartLoadingContents() {
  auto load = [this, &image = image_] {
    std::string stream;
    image.GetEntry(kContentsEntry, stream);
    ContentsTree tree;
    LoadTree(tree, stream);
    // The inflated stream is several times the tree's size: gone before
    // the window takes the tree.
    std::string().swap(stream);
    // Shown as soon as the window is free; a destroyed window drops the call.
    CallAfter([this] { FinishLoadingContents(); });
    return tree;
  };
  try {
    contentsLoading_ = std::async(std::launch::async, load);
  } catch (const std::system_error&) {
    // No thread to spare: loaded when first needed.
    contentsLoading_ = std::async(std::launch::deferred, load);
  }
}

void MainWindow::FinishLoadingContents() {
  if (!contentsLoading_.valid()) return;
  try {
    contents_.tree() = contentsLoading_.get();
  } catch (...) {
    // A book whose contents cannot be read opens without them.
    ReportCurrentException();
  }
  sidePanel_->contents().ShowContents(contents_.tree());
}

}  // namespace ebook
