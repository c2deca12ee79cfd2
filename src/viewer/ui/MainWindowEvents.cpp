// The main window's answers to the pane's events and to the contents and
// link commands, and its closing.

#include <wx/app.h>

#include "common/AsciiText.h"
#include "common/ui/BookText.h"
#include "common/ui/UserMessages.h"
#include "delivery/OutsideLinks.h"
#include "delivery/PageName.h"
#include "delivery/ui/PagePane.h"
#include "navigation/ui/ContentsPanel.h"
#include "search/ui/SearchHighlight.h"
#include "viewer/StartAddress.h"
#include "viewer/ui/BookBookmark.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/ReadingReports.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/SystemOpen.h"

namespace ebook {

PagePane::Events MainWindow::PaneEvents() {
  PagePane::Events events;
  events.navigating = [this](const std::string& address) { return OnNavigating(address); };
  events.loaded = [this](const std::string& address) { OnPageLoaded(address); };
  events.historyChanged = [this](bool canGoBack, bool canGoForward) {
    OnHistoryChanged(canGoBack, canGoForward);
  };
  events.outsideLink = [this](const std::string& address) { HandOver(address); };
  events.newWindowRequested = [this](const std::string& address) {
    // Web addresses and links the pane cannot show go to the desktop; local
    // files asked for by a page are not opened at all.
    const std::string lower = AsciiLower(address);
    if (lower.starts_with("http:") || lower.starts_with("https:") || IsOutsideLink(address))
      HandOver(address);
  };
  return events;
}

PaneNavigation MainWindow::OnNavigating(const std::string& address) {
  // A command whose action fails still keeps the page where it is.
  const bool command = ParseLinkCommand(address).has_value();
  // The contents' own navigation runs its command whatever page is shown.
  const std::string shown = address == contentsAddress_ ? std::string() : pane_->address();
  try {
    const NavigationDecision decision = links_.BeforeNavigate(address, shown);
    if (decision.currentPageText) contents_.SetCurrentPageText(*decision.currentPageText);
    return decision.cancel ? PaneNavigation::kCancel : PaneNavigation::kProceed;
  } catch (...) {
    ReportCurrentException();
    return command ? PaneNavigation::kCancel : PaneNavigation::kProceed;
  }
}

void MainWindow::OnPageLoaded(const std::string& address) {
  ReportPageLoaded(address, !pageLoaded_);
  FinishLoadingContents();
  pane_->FocusPage();
  // The tree shows the page's node whichever way the page was reached; it
  // takes back the focus the loading page took only when the reader chose the
  // page in the contents.
  const bool fromContents =
      contents_.FollowShownPage(links_.PageTextFor(address), AddressFragment(address));
  if (sidePanel_->searchShown()) sidePanel_->search().FocusResults();
  if (pageLoaded_ && fromContents && sidePanel_->contentsShown())
    sidePanel_->contents().FocusTree();
  pageLoaded_ = true;
  if (highlight_) highlight_->PageLoaded();
}

void MainWindow::OnHistoryChanged(bool canGoBack, bool canGoForward) {
  // The keys always follow the history; the buttons only when the book pages by it.
  historyBack_ = canGoBack;
  historyForward_ = canGoForward;
  if (!settings_.HistoryPaging()) return;
  backAvailable_ = canGoBack;
  forwardAvailable_ = canGoForward;
}

void MainWindow::ContentsBridge::Navigate(const std::string& address) {
  window.contentsAddress_ = window.location().PaneAddressOf(address);
  window.pane_->Navigate(address);
}

void MainWindow::ContentsBridge::FocusContentsIfShown() {
  if (window.pageLoaded_ && window.sidePanel_->contentsShown())
    window.sidePanel_->contents().FocusTree();
}

void MainWindow::LinkBridge::ShowMessage(const std::string& text) {
  ebook::ShowMessage(text, FromWx(wxTheApp->GetAppDisplayName()));
}

void MainWindow::LinkBridge::Open(const std::string& target) {
  // Only the book's pages and the contents reach the commands: whatever
  // started the command, it runs.
  window.HandOver(target);
}

void MainWindow::HandOver(const std::string& target) {
  if (handOvers_.Take()) OpenWithSystem(target);
}

void MainWindow::ReadBookmark() { storedBookmark_ = ReadBookBookmark(bookmarks_, settings_); }

void MainWindow::SaveBookmark() {
  // The last document the pane committed to: a navigation that was cancelled
  // (a command link) never was a page.
  SaveBookBookmark(bookmarks_, settings_,
                   pane_ ? BookmarkAddressOf(pane_->address()) : std::string());
}

void MainWindow::OnClose(wxCloseEvent& event) {
  if (closing_) {
    // Already closing (its message box is open): nothing more to do.
    if (event.CanVeto()) event.Veto();
    return;
  }
  closing_ = true;
  if (settings_.AutoAdvance()) EnableAutoAdvance(false);
  Guarded([&] { SaveReadingView(); });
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
  autoAdvance_.Stop();
  if (sidePanel_ && sidePanel_->searchMade()) sidePanel_->search().EndSearching();
  highlight_.reset();
  if (pane_) {
    pane_->Stop();
    pane_->Destroy();
  }
  delivery_.TearDown();
}

}  // namespace ebook
