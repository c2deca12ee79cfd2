#include "viewer/ui/MainWindow.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/ui/BookText.h"
#include "common/ui/DesignedFont.h"
#include "common/ui/FlatButton.h"
#include "common/ui/UserMessages.h"
#include "container/BookImage.h"
#include "container/ProcessBook.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/WebKitPane.h"
#include "navigation/TocStream.h"
#include "navigation/ui/ContentsPanel.h"
#include "platform/Folders.h"
#include "platform/RunningProgram.h"
#include "search/ui/SearchHighlight.h"
#include "viewer/StartAddress.h"
#include "viewer/ui/ReadingReports.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/SystemOpen.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

namespace {

// The designed client area, used until the settings give the outer size.
constexpr int kDesignedWidth = 717;
constexpr int kDesignedHeight = 468;
constexpr int kSplitterMinimum = 163;
// Outer sizes from the settings are kept within what a screen can show.
constexpr int kMaxWindowSide = 16384;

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
    case Frame::Designed:
      return wxDEFAULT_FRAME_STYLE;
  }
  if (s->MinimiseBox()) style |= wxMINIMIZE_BOX;
  if (s->MaximiseBox()) style |= wxMAXIMIZE_BOX;
  if (s->SystemMenu()) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  return style;
}

MainWindow::MainWindow(const BookImage& image, BookmarkStore& bookmarks, std::string argument1)
    : image_(image),
      bookmarks_(bookmarks),
      argument1_(std::move(argument1)),
      delivery_(image),
      contents_(contentsBridge_),
      links_(linkBridge_, LinkCommandSettings{kBookPrefix.size(),
                                              "",
                                              VolumeOf(RunningProgramPath()),
                                              SystemFolder(),
                                              FileNamesAreCaseSensitive(),
                                              {}}),
      autoAdvance_(this) {
  // The settings are read before the frame exists, so that the frame gets the
  // style they ask for; SetUpFromSettings reads them (and reports a failure) in its
  // own place.
  const auto early = TryReadSettings(image_, settingsError_);
  Create(nullptr, wxID_ANY, "eBook", wxDefaultPosition, wxDefaultSize,
         FrameStyleFor(early ? &*early : nullptr));
  SetClientSize(FromDIP(wxSize(kDesignedWidth, kDesignedHeight)));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  BuildComposition();

  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) OnShow();
  });
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { OnAutoAdvanceTick(); }, autoAdvance_.GetId());

  setupEndedAt_ = 1;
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
}

void MainWindow::BuildComposition() {
  // Set before any child exists, so that every caption inherits it.
  SetFont(DesignedFont(this));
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
  search.locationPrefix = [this] { return delivery_.locationPrefix(); };
  search.openResult = [this](const std::string& address, const std::string& query) {
    pane_->Navigate(address);
    highlight_->HighlightOnNextLoad(query);
  };
  search.findInPage = [this] { pane_->ShowFindDialog(); };
  sidePanel_ = new SidePanel(splitter_, image_, std::move(search));
  sidePanel_->search().SetOnFinished(
      [this] { ReportSearchFinished(sidePanel_->search().resultNames().size()); });

  WebKitPane::Events events;
  events.beforeNavigate = [this](const std::string& url, bool& cancel) {
    OnBeforeNavigate(url, cancel);
  };
  events.documentComplete = [this] { OnDocumentComplete(); };
  events.commandStateChange = [this](int command, bool enable) {
    OnHistoryChanged(command, enable);
  };
  events.openOutside = [](const std::string& address) { OpenWithSystem(address); };
  pane_ = std::make_unique<WebKitPane>(splitter_, std::move(events));
  splitter_->Initialize(pane_->window());
  highlight_ = std::make_unique<SearchHighlight>(*pane_);

  frameSizer_ = new wxBoxSizer(wxVERTICAL);
  frameSizer_->Add(toolbar_, 0, wxEXPAND);
  frameSizer_->Add(splitter_, 1, wxEXPAND);
  SetSizer(frameSizer_);
  Layout();
}

SearchPanel& MainWindow::search() const { return sidePanel_->search(); }

const ToolbarLayout& MainWindow::toolbarLayout() const { return toolbar_->layout(); }

void MainWindow::SetUpFromSettings() {
  // 1. Nothing reported yet.
  backAvailable_ = forwardAvailable_ = pageLoaded_ = false;

  // 2. The settings, applied to the window as they come.
  setupEndedAt_ = 2;
  if (settingsError_) std::rethrow_exception(settingsError_);
  settings_ = ReadBookSettings(image_);
  pane_->SetInputFilter(settings_.InputFilterOn());
  ApplySettingsToWindow();

  // 3. The stored bookmark.
  setupEndedAt_ = 3;
  if (settings_.bookmark) ReadBookmark();

  // 4. The title.
  setupEndedAt_ = 4;
  if (!settings_.title.empty()) {
    SetTitle(ToWx(settings_.title));
    wxTheApp->SetAppDisplayName(ToWx(settings_.title));
  }

  // 5. A book without switches stops here.
  setupEndedAt_ = 5;
  if (settings_.data.empty()) return;

  // 6. The toolbar at the bottom.
  setupEndedAt_ = 6;
  if (settings_.ToolbarAtBottom()) {
    frameSizer_->Detach(toolbar_);
    frameSizer_->Add(toolbar_, 0, wxEXPAND);
    Layout();
  }

  // 7. The toolbar.
  setupEndedAt_ = 7;
  toolbar_->Apply(settings_, image_, settings_.buttonWidth, settings_.buttonHeight);

  // 8. The start message, before the window shows.
  setupEndedAt_ = 8;
  if (!settings_.startMessage.empty())
    ebook::ShowMessage(settings_.startMessage, FromWx(wxTheApp->GetAppDisplayName()));

  // 9. and 10. The contents.
  setupEndedAt_ = 9;
  if (settings_.useTOC) LoadContents();
  setupEndedAt_ = 10;
  if (settings_.useTOCauto) sidePanel_->ShowContents();

  // 11. Going online has no meaning here. 12. Page delivery and the start page.
  setupEndedAt_ = 12;
  SetUpPageDelivery();

  // 13. Auto-advance.
  setupEndedAt_ = 13;
  if (settings_.AutoAdvance()) EnableAutoAdvance(true);
  setupEndedAt_ = 0;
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
  sidePanel_->search().SetCaptions(settings_, toolbar_->Button(ToolbarCommand::Search).caption());
}

void MainWindow::SetUpPageDelivery() {
  if (settings_.FolderMode()) {
    delivery_.SetUpFolderMode(*pane_);
    contents_.SetLocation(delivery_.locationPrefix(), DeliveryMode::kFolder);
  } else {
    delivery_.SetUpProtocolMode();
    contents_.SetLocation(delivery_.locationPrefix(), DeliveryMode::kProtocol);
  }
  links_.SetLocationPrefix(delivery_.engineLocationPrefix());
  OpenStartPage();
  if (settings_.FolderMode()) {
    pane_->WaitWhileBusy();
    delivery_.StartReferenceAliasing();
  }
}

void MainWindow::OpenStartPage() {
  StartAddressInput in;
  in.locationPrefix = delivery_.locationPrefix();
  in.home = settings_.home;
  in.bookmarkSetting = settings_.bookmark;
  const std::string bookmark = MendStoredBookmark(
      BookmarkAddressOf(storedBookmark_), delivery_.locationPrefix(), [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
      });
  in.storedBookmark = bookmark;
  in.argument = argument1_;
  in.contentsOrder = settings_.ContentsOrder();
  in.hasContents = !contents_.tree().empty();
  const StartPage start = ChooseStartPage(in);
  if (start.firstContentsNode)
    contents_.tree().Select(contents_.tree().First());
  else
    pane_->Navigate(start.address);
}

void MainWindow::ShowAsDesigned() {
  if (startState_ == BookSettings::StartState::Minimised) Iconize(true);
  if (startState_ == BookSettings::StartState::Maximised) Maximize(true);
  Show();
  // The pane was added before the first show, but GTK sizes native children
  // only on a size event.
  SendSizeEvent();
}

void MainWindow::OnShow() {
  if (pane_) pane_->ActivateBrowserUI();
}

void MainWindow::LoadContents() {
  std::string stream;
  image_.GetEntry(kContentsEntry, stream);
  LoadTree(contents_.tree(), stream);
  sidePanel_->contents().ShowContents(contents_.tree());
}

}  // namespace ebook
