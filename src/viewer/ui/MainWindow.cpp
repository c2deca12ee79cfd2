#include "viewer/ui/MainWindow.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <optional>

#include "common/ui/BookText.h"
#include "common/ui/CaptionFont.h"
#include "common/ui/FlatButton.h"
#include "common/ui/UserMessages.h"
#include "container/BookImage.h"
#include "container/ProcessBook.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/PagePane.h"
#include "navigation/ui/ContentsPanel.h"
#include "platform/Folders.h"
#include "platform/RunningProgram.h"
#include "search/ui/SearchHighlight.h"
#include "viewer/ui/ReadingReports.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/SystemOpen.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

namespace {

// The designed client area, used until the settings give the outer size.
constexpr int kInitialWidth = 717;
constexpr int kInitialHeight = 468;
constexpr int kSplitterMinimum = 163;

// Turns a throw into an empty result and keeps the exception in `error`, which stays untouched on
// success. SetUpFromSettings rethrows it before using any settings, so the failure is reported by
// the constructor's handler once the window is built.
std::optional<BookSettings> TryReadSettings(const BookImage& image, std::exception_ptr& error) {
  try {
    return ReadBookSettings(image);
  } catch (...) {
    error = std::current_exception();
    return std::nullopt;
  }
}

}  // namespace

long FrameStyleFor(const BookSettings* s) {
  using Frame = BookSettings::Frame;
  if (!s) return wxDEFAULT_FRAME_STYLE;
  long style = 0;
  // Only Fixed and Sizeable leave the switch by break, so only they heed the three box settings
  // below. Fixed with just the system menu on, for example, gives wxCAPTION | wxSYSTEM_MENU |
  // wxCLOSE_BOX.
  switch (s->FrameKind()) {
    case Frame::Borderless:
      return wxBORDER_NONE;
    case Frame::Fixed:
      style = wxCAPTION;
      break;
    case Frame::Sizeable:
      style = wxCAPTION | wxRESIZE_BORDER;
      break;
    case Frame::ToolWindow:
      return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW;
    case Frame::SizeableToolWindow:
      return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW;
    case Frame::Default:
      return wxDEFAULT_FRAME_STYLE;
  }
  if (s->MinimiseBox()) style |= wxMINIMIZE_BOX;
  if (s->MaximiseBox()) style |= wxMAXIMIZE_BOX;
  if (s->SystemMenu()) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  return style;
}

namespace {

// The location follows once the delivery is set up.
LinkCommandSettings CommandSettings() {
  LinkCommandSettings settings;
  settings.viewerVolume = VolumeOf(RunningProgramPath());
  settings.systemFolder = SystemFolder();
  settings.caseSensitiveNames = FileNamesAreCaseSensitive();
  return settings;
}

}  // namespace

MainWindow::MainWindow(const BookImage& image, BookmarkStore& bookmarks, std::string firstArgument)
    : image_(image),
      bookmarks_(bookmarks),
      firstArgument_(std::move(firstArgument)),
      delivery_(image),
      contents_(contentsBridge_),
      links_(linkBridge_, CommandSettings()),
      autoAdvance_(this) {
  // The settings are read once, before the frame exists, so that the frame
  // gets the style they ask for; SetUpFromSettings applies them (and reports
  // a failure to read them) in its own place.
  readSettings_ = TryReadSettings(image_, settingsError_);
  Create(nullptr, wxID_ANY, "eBook", wxDefaultPosition, wxDefaultSize,
         FrameStyleFor(readSettings_ ? &*readSettings_ : nullptr));
  SetClientSize(FromDIP(wxSize(kInitialWidth, kInitialHeight)));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  BuildComposition();

  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &MainWindow::OnCharHook, this);
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) OnShow();
  });
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { OnAutoAdvanceTick(); }, autoAdvance_.GetId());

  try {
    SetUpFromSettings();
  } catch (...) {
    ReportCurrentException();
  }
  Layout();
}

MainWindow::~MainWindow() {
  try {
    TearDown();
  } catch (...) {
    ReportCurrentException();
  }
  // The child windows go while the members they refer to are still here (the
  // contents tree's view takes its listener off the window's tree as it
  // goes); wx would destroy them only after the members. The pane lets go
  // of its own window first, also when the tear-down failed before it.
  highlight_.reset();
  if (pane_) pane_->Destroy();
  DestroyChildren();
}

void MainWindow::BuildComposition() {
  // Set before any child exists, so that every caption inherits it.
  SetFont(CaptionFont(this));
  toolbar_ = new Toolbar(
      this, [this](ToolbarCommand command) { RunCommand(command); }, [this] { OnLogoClick(); });

  splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3DSASH | wxSP_LIVE_UPDATE, "splitter");
  splitter_->SetMinimumPaneSize(kSplitterMinimum);
  splitter_->SetMinSize(wxSize(1, 1));
  splitter_->SetSashGravity(0.0);

  // The all-pages search works on the book image in both delivery modes; a
  // result opens with its search text marked.
  SearchPanel::Hooks search;
  search.pageAddress = [this](std::string_view page) { return location().AddressOf(page); };
  search.openResult = [this](const std::string& address, const std::string& query) {
    pane_->Navigate(address);
    highlight_->HighlightOnNextLoad(query);
  };
  search.findInPage = [this] { pane_->ShowFindDialog(); };
  // A keyword opens its page at its anchor; a keyword's several pages are
  // told apart by their titles.
  IndexPanel::Hooks index;
  index.open = [this](const std::string& target) { pane_->Navigate(location().AddressOf(target)); };
  index.captionOf = [this](const std::string& target) { return IndexTargetCaption(target); };
  sidePanel_ = new SidePanel(splitter_, image_, std::move(search), std::move(index));
  sidePanel_->SetOnSearchMade([this](SearchPanel& panel) { SetUpSearchPanel(panel); });
  FocusPageOnClose(sidePanel_->contents().closeButton());

  PagePane::Events events = PaneEvents();
  AddShortcutEvents(events);
  pane_ = CreatePagePane(splitter_, std::move(events));
  splitter_->Initialize(pane_->window());
  highlight_ = std::make_unique<SearchHighlight>(*pane_);

  frameSizer_ = new wxBoxSizer(wxVERTICAL);
  frameSizer_->Add(toolbar_, 0, wxEXPAND);
  frameSizer_->Add(splitter_, 1, wxEXPAND);
  SetSizer(frameSizer_);
  Layout();
}

void MainWindow::FocusPageOnClose(FlatButton& close) {
  // The keyboard goes to the page when the panel holding it closes.
  close.Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    event.Skip();
    CallAfter([this] {
      Guarded([&] {
        if (pane_ && !sidePanel_->IsShown()) pane_->FocusPage();
      });
    });
  });
}

void MainWindow::SetUpSearchPanel(SearchPanel& panel) {
  panel.SetOnFinished([this, &panel] { ReportSearchFinished(panel.resultNames().size()); });
  FocusPageOnClose(panel.closeButton());
  ApplySettingsToSearch(panel);
}

SearchPanel& MainWindow::search() const { return sidePanel_->search(); }

const ToolbarLayout& MainWindow::toolbarLayout() const { return toolbar_->layout(); }

// Relies on startState_ from the set-up in the constructor. Centred needs no step here, since
// ApplySettingsToWindow centres the frame when it settles on that state.
void MainWindow::ShowInStartState() {
  if (startState_ == BookSettings::StartState::Minimised) Iconize(true);
  if (startState_ == BookSettings::StartState::Maximised) Maximize(true);
  Show();
  // The pane was added before the first show, but GTK sizes native children
  // only on a size event.
  SendSizeEvent();
}

void MainWindow::OnShow() {
  if (pane_) pane_->FocusPage();
}

}  // namespace ebook
