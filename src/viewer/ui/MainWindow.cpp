#include "viewer/ui/MainWindow.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "delivery/BookAddress.h"
#include "delivery/ui/PageScheme.h"
#include "delivery/ui/WebKitPane.h"
#include "navigation/BookmarkStore.h"
#include "navigation/TocStream.h"
#include "search/ui/SearchHighlight.h"
#include "search/ui/SearchRunner.h"
#include "container/BookImage.h"
#include "delivery/CaseAliases.h"
#include "delivery/PageFolder.h"
#include "container/ProcessBook.h"
#include "common/ui/UserMessages.h"
#include "viewer/StartAddress.h"
#include "viewer/ui/BuiltinPictures.h"
#include "navigation/ui/ContentsTreeView.h"
#include "viewer/ui/LogoImage.h"
#include "viewer/ui/FlatButton.h"
#include "viewer/ui/SystemOpen.h"
#include "common/ui/BookText.h"

namespace ebook {

namespace {

// The designed client area, used until the settings give the outer size.
constexpr int kDesignedWidth = 717;
constexpr int kDesignedHeight = 468;
constexpr int kDesignedStripHeight = 50;
constexpr int kSidePanelWidth = 240;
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

// End-to-end tests follow the reading on standard output when the
// environment asks for it: one line per completed page and per search.
void ReportEvent(const std::string& line) {
  static const bool wanted = std::getenv("EBOOK_REPORT_EVENTS") != nullptr;
  if (!wanted) return;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

long FrameStyleFor(const BookSettings* s) {
  constexpr long kDesigned = wxDEFAULT_FRAME_STYLE;
  if (!s) return kDesigned;
  const char frame = s->SwitchAt(28);
  long style = 0;
  switch (frame) {
    case '0':
      return wxBORDER_NONE;
    case '1':
      style = wxCAPTION;
      break;
    case '2':
      style = wxCAPTION | wxRESIZE_BORDER;
      break;
    case '3':
      return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW;
    case '4':
      return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW;
    default:
      return kDesigned;
  }
  if (!s->Switch(30, '0')) style |= wxMINIMIZE_BOX;
  if (!s->Switch(31, '0')) style |= wxMAXIMIZE_BOX;
  if (!s->Switch(32, '0')) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  return style;
}

MainWindow::MainWindow(const BookImage& image, BookmarkStore& bookmarks, std::string argument1)
    : Timer1(this),
      image_(image),
      bookmarks_(bookmarks),
      argument1_(std::move(argument1)),
      contents_(contentsBridge_),
      links_(linkBridge_,
             LinkCommandSettings{kBookPrefix.size(), "", MountPointOf(ExecutablePath()), {}}) {
  // The settings are read before the frame exists, so that the frame gets the
  // style they ask for; SetUpFromSettings reads them (and reports a failure) in its
  // own place.
  const auto early = TryReadSettings(image_, settingsError_);
  Create(nullptr, wxID_ANY, "eBook", wxDefaultPosition, wxDefaultSize,
         FrameStyleFor(early ? &*early : nullptr));
  SetClientSize(FromDIP(wxSize(kDesignedWidth, kDesignedHeight)));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // The engine must know the book's scheme before the pane's view exists.
  RegisterBookScheme(image_, protocol_);
  BuildComposition();

  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) OnShow();
  });
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { OnAutoAdvanceTick(); }, Timer1.GetId());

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
  Panel1 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kDesignedStripHeight),
                       wxBORDER_NONE | wxTAB_TRAVERSAL, "Panel1");
  // The strip's width follows the window, never its controls.
  Panel1->SetMinSize(wxSize(1, kDesignedStripHeight));
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    const auto& spec = kToolbarButtons[i];
    auto* button = new FlatButton(Panel1, wxID_ANY,
                                   wxString(spec.designedName.data(), spec.designedName.size()));
    button->SetGlyph(BuiltinToolbarPicture(spec.command));
    button->Hide();
    toolbarButtons[i] = button;
    switch (spec.command) {
      case ToolbarCommand::Back:
        SpeedButton1 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton1Click(); });
        break;
      case ToolbarCommand::Next:
        SpeedButton2 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton2Click(); });
        break;
      case ToolbarCommand::Stop:
        SpeedButton5 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton5Click(); });
        break;
      case ToolbarCommand::Reload:
        SpeedButton3 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton3Click(); });
        break;
      case ToolbarCommand::Home:
        SpeedButton4 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton4Click(); });
        break;
      case ToolbarCommand::Content:
        SpeedButton12 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton12Click(); });
        break;
      case ToolbarCommand::Search:
        SpeedButton6 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton6Click(); });
        break;
      case ToolbarCommand::Print:
        SpeedButton7 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton7Click(); });
        break;
      case ToolbarCommand::About:
        SpeedButton8 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton8Click(); });
        break;
      case ToolbarCommand::Exit:
        SpeedButton9 = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton9Click(); });
        break;
    }
  }
  Image1 = new LogoImage(Panel1, wxID_ANY);
  Image1->SetPicture(BuiltinLogo());
  Image1->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Image1Click(); });
  // The logo keeps to the strip's right end, as tall as the strip.
  Panel1->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    const wxSize strip = Panel1->GetClientSize();
    int width = kDesignedLogoWidth;
    if (layout_.logo == LogoMode::BookLogo || layout_.logo == LogoMode::BookLogoStretched)
      width = Image1->picture().IsOk() ? Image1->picture().GetWidth() : 0;
    Image1->SetSize(strip.x - width, 0, width, strip.y);
  });

  Splitter1 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3DSASH | wxSP_LIVE_UPDATE, "Splitter1");
  Splitter1->SetMinimumPaneSize(kSplitterMinimum);
  Splitter1->SetMinSize(wxSize(1, 1));
  Splitter1->SetSashGravity(0.0);
  BuildSidePanel();

  WebKitPane::Events events;
  events.beforeNavigate = [this](const std::string& url, bool& cancel) {
    OnBeforeNavigate(url, cancel);
  };
  events.documentComplete = [this] { OnDocumentComplete(); };
  events.commandStateChange = [this](int command, bool enable) {
    OnHistoryChanged(command, enable);
  };
  WebBrowser1 = std::make_unique<WebKitPane>(Splitter1, std::move(events));
  Splitter1->Initialize(WebBrowser1->window());
  Panel2->Hide();

  // The all-pages search works on the book image in both delivery modes; a
  // result opens with its search text marked.
  highlight_ = std::make_unique<SearchHighlight>(*WebBrowser1);
  search_ = std::make_unique<SearchRunner>(
      SearchRunner::Controls{Edit1, Button1, SearchTree, Label3}, image_,
      [this] { return locationPrefix_; },
      [this](const std::string& address, const std::string& query) {
        WebBrowser1->Navigate(address);
        highlight_->HighlightOnNextLoad(query);
      },
      [](const std::string& message) { ReportError(message); });
  search_->SetOnFinished(
      [this] { ReportEvent("search-finished " + std::to_string(search_->resultNames().size())); });

  frameSizer_ = new wxBoxSizer(wxVERTICAL);
  frameSizer_->Add(Panel1, 0, wxEXPAND);
  frameSizer_->Add(Splitter1, 1, wxEXPAND);
  SetSizer(frameSizer_);
  Layout();
}

void MainWindow::SetUpFromSettings() {
  // 1. Nothing reported yet.
  backAvailable_ = forwardAvailable_ = pageLoaded_ = false;

  // 2. The settings, applied to the window as they come.
  setupEndedAt_ = 2;
  if (settingsError_) std::rethrow_exception(settingsError_);
  settings_ = ReadBookSettings(image_);
  WebBrowser1->SetInputFilter(settings_.Switch(10, '1'));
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

  // 6. Toolbar at the bottom.
  setupEndedAt_ = 6;
  if (settings_.Switch(33, '1')) {
    frameSizer_->Detach(Panel1);
    frameSizer_->Add(Panel1, 0, wxEXPAND);
    Layout();
  }

  // 7. The toolbar.
  setupEndedAt_ = 7;
  ApplyToolbarLayout(settings_.buttonWidth, settings_.buttonHeight);

  // 8. The start message, before the window shows.
  setupEndedAt_ = 8;
  if (!settings_.startMessage.empty())
    ebook::ShowMessage(settings_.startMessage, FromWx(wxTheApp->GetAppDisplayName()));

  // 9. and 10. The contents.
  setupEndedAt_ = 9;
  if (settings_.useTOC) LoadContents();
  setupEndedAt_ = 10;
  if (settings_.useTOCauto) ShowSidePanel(true);

  // 11. Going online has no meaning here. 12. Page delivery and the start page.
  setupEndedAt_ = 12;
  if (settings_.FolderMode())
    SetUpFolderMode();
  else
    SetUpProtocolMode();

  // 13. Auto-advance.
  setupEndedAt_ = 13;
  if (settings_.AutoAdvance()) EnableAutoAdvance(true);
  setupEndedAt_ = 0;
}

void MainWindow::ApplySettingsToWindow() {
  if (settings_.AutoAdvance()) timerPeriodMs_ = settings_.TimerPeriodMs();
  const int width = std::clamp<int>(settings_.width, 1, kMaxWindowSide);
  const int height = std::clamp<int>(settings_.height, 1, kMaxWindowSide);
  SetSize(width, height);

  const char frame = settings_.SwitchAt(28);
  startState_ = 0;
  if (frame == '1' || frame == '2') {
    switch (settings_.SwitchAt(29)) {
      case '0':
        CentreOnScreen();
        break;
      case '1':
        startState_ = 1;
        break;
      case '2':
        startState_ = 2;
        break;
      default:
        break;  // the system places it
    }
  } else {
    CentreOnScreen();
  }

  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i)
    toolbarButtons[i]->SetCaption(ToWx(settings_.buttonLabels[kToolbarButtons[i].labelIndex]));
  Label4->SetLabel(ToWx(settings_.searchTexts[0]));
  Button2->SetLabel(ToWx(settings_.searchTexts[1]));
  Label1->SetLabel(ToWx(settings_.searchTexts[2]));
  Button1->SetLabel(SpeedButton6->caption());
  Label2->SetLabel(ToWx(settings_.searchTexts[3]));
  SpeedButton10->SetToolTip(ToWx(settings_.searchTexts[4]));
}

void MainWindow::SetUpFolderMode() {
  std::string folder;
  try {
    ExtractPages(image_, folder);
  } catch (...) {
    // The folder exists from its creation on; closing must still remove it.
    locationPrefix_ = folder;
    deliverySetUp_ = !folder.empty();
    throw;
  }
  locationPrefix_ = folder;
  deliverySetUp_ = true;
  CaseAliaser(folder).AliasAllReferences();
  WebBrowser1->SetPageFolder(folder);
  contents_.SetLocation(locationPrefix_, DeliveryMode::kFolder);
  links_.SetLocationPrefix(WebKitPane::ToEngineAddress(locationPrefix_));
  OpenStartPage();
  WebBrowser1->WaitWhileBusy();
}

void MainWindow::SetUpProtocolMode() {
  locationPrefix_ = std::string(kBookPrefix);
  protocol_.RegisterPageProtocol();
  deliverySetUp_ = true;
  contents_.SetLocation(locationPrefix_, DeliveryMode::kProtocol);
  links_.SetLocationPrefix(locationPrefix_);
  OpenStartPage();
}

void MainWindow::OpenStartPage() {
  StartAddressInput in;
  in.locationPrefix = locationPrefix_;
  in.home = settings_.home;
  in.bookmarkSetting = settings_.bookmark;
  const std::string bookmark =
      MendStoredBookmark(storedBookmark_, locationPrefix_, [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
      });
  in.storedBookmark = bookmark;
  in.argument = argument1_;
  in.contentsOrder = settings_.ContentsOrder();
  const StartPage start = ChooseStartPage(in);
  if (start.firstContentsNode)
    contents_.tree().Select(contents_.tree().First());
  else
    WebBrowser1->Navigate(start.address);
}

void MainWindow::ShowAsDesigned() {
  if (startState_ == 1) Iconize(true);
  if (startState_ == 2) Maximize(true);
  Show();
  // The pane was added before the first show, but GTK sizes native children
  // only on a size event.
  SendSizeEvent();
}

void MainWindow::OnShow() {
  if (WebBrowser1) WebBrowser1->ActivateBrowserUI();
}

void MainWindow::ShowSidePanel(bool contents) {
  TocPanel->Show(contents);
  SearchPanel->Show(!contents);
  Panel2->Show();
  if (!Splitter1->IsSplit())
    Splitter1->SplitVertically(Panel2, WebBrowser1->window(), FromDIP(kSidePanelWidth));
  Panel2->Layout();
  if (contents)
    LayOutTocPanel();
  else
    LayOutSearchPanel();
}

void MainWindow::SpeedButton10Click() {
  if (Splitter1->IsSplit()) Splitter1->Unsplit(Panel2);
  Panel2->Hide();
  TocPanel->Hide();
  SearchPanel->Hide();
}

void MainWindow::SpeedButton6Click() { ShowSidePanel(false); }

void MainWindow::SpeedButton12Click() { ShowSidePanel(true); }

void MainWindow::EnableAutoAdvance(bool enable) {
  timerEnabled_ = enable;
  if (!enable) {
    Timer1.Stop();
  } else if (timerPeriodMs_ > 0 && !Timer1.IsRunning()) {
    // A running period goes on: Start would begin it anew, and a reader
    // pressing Next faster than the interval would hold the pages back.
    // An interval of 0 never ticks.
    Timer1.Start(timerPeriodMs_);
  }
}

void MainWindow::OnAutoAdvanceTick() { contents_.StepForward(); }

void MainWindow::LoadContents() {
  std::string stream;
  image_.GetEntry(kContentsEntry, stream);
  LoadTree(contents_.tree(), stream);
  if (!tocView_) tocView_ = std::make_unique<ContentsTreeView>(*TOCtree, contents_.tree());
  tocView_->Rebuild();
}

// --- Browser events ---

void MainWindow::OnBeforeNavigate(const std::string& url, bool& cancel) {
  // A command whose action fails still keeps the page where it is.
  cancel = ParseLinkCommand(url).has_value();
  const NavigationDecision decision = links_.BeforeNavigate(url, WebBrowser1->LocationURL());
  cancel = decision.cancel;
  if (decision.currentPageText) contents_.SetCurrentPageText(*decision.currentPageText);
}

void MainWindow::OnDocumentComplete() {
  // The start-up benchmark asks when the first page was there.
  if (!pageLoaded_ && std::getenv("EBOOK_REPORT_FIRST_PAGE")) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "first-page-loaded %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    std::fflush(stdout);
  }
  ReportEvent("page-loaded " + WebBrowser1->LocationURL());
  WebBrowser1->ActivateBrowserUI();
  if (SearchPanel->IsShown()) SearchTree->SetFocus();
  if (pageLoaded_ && TocPanel->IsShown()) TOCtree->SetFocus();
  pageLoaded_ = true;
}

void MainWindow::OnHistoryChanged(int command, bool enable) {
  if (!settings_.Switch(19, '0')) return;
  if (command == WebKitPane::kCommandForward) forwardAvailable_ = enable;
  if (command == WebKitPane::kCommandBack) backAvailable_ = enable;
}

// --- Hosts ---

void MainWindow::ContentsBridge::Navigate(const std::string& address) {
  window.WebBrowser1->Navigate(address);
}

void MainWindow::ContentsBridge::FocusContentsIfShown() {
  if (window.pageLoaded_ && window.TocPanel->IsShown()) window.TOCtree->SetFocus();
}

void MainWindow::LinkBridge::ShowMessage(const std::string& text) {
  ebook::ShowMessage(text, FromWx(wxTheApp->GetAppDisplayName()));
}

void MainWindow::LinkBridge::Open(const std::string& target) { OpenWithSystem(target); }

// --- Closing ---

void MainWindow::OnClose(wxCloseEvent& event) {
  if (closing_) {
    // Already closing (its message box is open): nothing more to do.
    if (event.CanVeto()) event.Veto();
    return;
  }
  closing_ = true;
  if (settings_.AutoAdvance()) EnableAutoAdvance(false);
  if (settings_.bookmark) {
    // A bookmark that cannot be saved is reported, but the book still closes.
    try {
      SaveBookmark();
    } catch (...) {
      ReportCurrentException();
    }
  }
  if (!settings_.closeMessage.empty())
    ebook::ShowMessage(settings_.closeMessage, FromWx(wxTheApp->GetAppDisplayName()));
  Destroy();
  // Closing may come from a page's command inside an engine callback, which
  // is no GTK event: make sure the idle time that deletes the window runs.
  wxWakeUpIdle();
}

void MainWindow::TearDown() {
  Timer1.Stop();
  search_.reset();
  highlight_.reset();
  if (WebBrowser1) {
    WebBrowser1->Stop();
    WebBrowser1->Destroy();
  }
  ForgetBookSource(protocol_);
  if (settings_.data.empty() || !deliverySetUp_) return;
  if (!settings_.FolderMode()) {
    protocol_.UnregisterPageProtocol();
    return;
  }
  std::string folder = locationPrefix_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!folder.empty()) DeleteFolder(folder);
}

void MainWindow::ReadBookmark() { storedBookmark_ = bookmarks_.Read(settings_.title, settings_.number); }

void MainWindow::SaveBookmark() {
  const std::string address = WebBrowser1 ? WebBrowser1->LocationURL() : std::string();
  if (!bookmarks_.Write(settings_.title, settings_.number, address))
    throw std::runtime_error("The bookmark could not be saved");
}

}  // namespace ebook
