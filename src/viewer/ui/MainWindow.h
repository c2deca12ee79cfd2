#pragma once
// The main window: the toolbar strip, the side panel (search or contents)
// and the browser pane side by side in a splitter. SetUpFromSettings sets the
// whole viewer up from the book settings; OnClose and TearDown end the
// reading.
//
// The window composes its parts and wires them together; the settings, the
// toolbar layout, the start address, the contents, the link commands and the
// page protocol are decided by the core.

#include <wx/frame.h>
#include <wx/timer.h>

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "common/HandOverLimit.h"
#include "delivery/ui/PageDelivery.h"
#include "delivery/ui/PagePane.h"
#include "navigation/ContentsNavigator.h"
#include "navigation/LinkCommands.h"
#include "settings/BookSettings.h"
#include "viewer/ToolbarLayout.h"
#include "viewer/ui/Shortcuts.h"

class wxBoxSizer;
class wxSplitterWindow;

namespace ebook {

class AboutBox;
class BookImage;
class BookmarkStore;
class FlatButton;
class SearchHighlight;
class SearchPanel;
class SidePanel;
class Toolbar;

// The frame style the settings ask for; the designed sizeable frame for a
// book without settings.
long FrameStyleFor(const BookSettings* settings);

class MainWindow : public wxFrame {
 public:
  // Creates the window and runs SetUpFromSettings. An error in SetUpFromSettings is shown
  // in the error box; the window keeps what the earlier steps set up.
  MainWindow(const BookImage& image, BookmarkStore& bookmarks, std::string firstArgument);
  ~MainWindow() override;

  void SetAboutBox(AboutBox* about) { aboutBox_ = about; }

  // Shows the window in the state the settings ask for (minimised or
  // maximised).
  void ShowInStartState();

  // What a toolbar button does; link commands run the same.
  void RunCommand(ToolbarCommand command);

  // Zoom of the pages, in percent; kept per book for the next opening.
  int zoom() const { return zoom_; }
  void SetZoom(int percent);

  // --- Parts ---
  Toolbar& toolbar() const { return *toolbar_; }
  SidePanel& sidePanel() const { return *sidePanel_; }
  PagePane& pane() const { return *pane_; }
  SearchPanel& search() const;
  SearchHighlight& highlight() const { return *highlight_; }
  ContentsNavigator& contents() { return contents_; }
  wxSplitterWindow& splitter() const { return *splitter_; }

  // --- State ---
  const BookSettings& settings() const { return settings_; }
  const BookLocation& location() const { return delivery_.location(); }
  bool backAvailable() const { return backAvailable_; }
  bool forwardAvailable() const { return forwardAvailable_; }
  bool pageLoaded() const { return pageLoaded_; }
  const std::string& storedBookmark() const { return storedBookmark_; }
  bool autoAdvanceEnabled() const { return autoAdvanceEnabled_; }
  bool autoAdvanceRunning() const { return autoAdvance_.IsRunning(); }
  int autoAdvancePeriodMs() const { return autoAdvancePeriodMs_; }
  const PageProtocolRegistry& protocol() const { return delivery_.protocol(); }
  const ToolbarLayout& toolbarLayout() const;

 private:
  void BuildComposition();
  void SetUpFromSettings();
  void ApplySettingsToWindow();
  // The search panel, once made: its captions, names and reports.
  void SetUpSearchPanel(SearchPanel& panel);
  void ApplySettingsToSearch(SearchPanel& search);
  wxString CloseButtonName() const;
  void FocusPageOnClose(FlatButton& close);
  void SetUpPageDelivery();
  void OpenStartPage();
  // The contents load on a thread of their own while the window is set up
  // and the first page loads; the model takes them once they are loaded, or
  // earlier where they are needed (contents order, a page shown, a tick).
  void StartLoadingContents();
  void FinishLoadingContents();
  // The keyword index, when the book carries one (MainWindowIndex.cpp).
  void LoadIndex();
  std::string IndexTargetCaption(const std::string& target) const;
  void ReadBookmark();
  void SaveBookmark();
  void OnShow();
  void OnClose(wxCloseEvent& event);
  void TearDown();

  // The reader's view of the book: zoom, window place and size, side panel
  // width (MainWindowView.cpp).
  void RestoreReadingView();
  void SaveReadingView();

  // Keyboard shortcuts and Ctrl+wheel zoom (MainWindowKeys.cpp).
  void AddShortcutEvents(PagePane::Events& events);
  void OnCharHook(wxKeyEvent& event);
  // True when `key` is a shortcut that is on now; its command runs soon
  // after, once the key's own handling is over.
  bool OnShortcutKey(const PaneKey& key);
  bool ShortcutOn(const ShortcutRow& row) const;
  // The keyboard to the next (or previous) of the toolbar, the side panel
  // while shown, and the page, in that order and round.
  void MoveFocusArea(bool forward);
  void OnZoomWheel(int notches);

  // The commands.
  void GoBack();
  void GoNext();
  void Reload();
  void GoHome();
  void StopLoading();
  void ShowSearchPanel();
  void ShowPrintPreview();
  void ShowAbout();
  void Exit();
  void ShowContentsPanel();
  void ShowIndexPanel();
  // The page alone on the whole screen, and back to the window as it was
  // (MainWindowView.cpp).
  void ToggleFullScreen();
  void OnLogoClick();

  void EnableAutoAdvance(bool enable);
  void OnAutoAdvanceTick();

  // The pane's events.
  PagePane::Events PaneEvents();
  PaneNavigation OnNavigating(const std::string& address);
  void OnPageLoaded(const std::string& address);
  void OnHistoryChanged(bool canGoBack, bool canGoForward);
  // Hands `target` to the desktop for a page or a command link, within the
  // limit.
  void HandOver(const std::string& target);

  // What the contents and the link commands ask of the window.
  struct ContentsBridge : ContentsHost {
    explicit ContentsBridge(MainWindow& w) : window(w) {}
    void Navigate(const std::string& address) override;
    void FocusContentsIfShown() override;
    MainWindow& window;
  };
  struct LinkBridge : LinkCommandHost {
    explicit LinkBridge(MainWindow& w) : window(w) {}
    void ShowMessage(const std::string& text) override;
    void Open(const std::string& target) override;
    void Exit() override { window.RunCommand(ToolbarCommand::Exit); }
    void ShowSearch() override { window.RunCommand(ToolbarCommand::Search); }
    void ShowContents() override { window.RunCommand(ToolbarCommand::Contents); }
    void Print() override { window.RunCommand(ToolbarCommand::Print); }
    void ToggleFullScreen() override { window.ToggleFullScreen(); }
    MainWindow& window;
  };
  // What the shortcuts run (MainWindowKeys.cpp).
  struct KeyBridge : ShortcutActions {
    explicit KeyBridge(MainWindow& w) : window(w) {}
    void HistoryBack() override;
    void HistoryForward() override;
    void FindInPage() override;
    void FindNext() override;
    void FindPrevious() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomReset() override;
    void NextArea() override { window.MoveFocusArea(true); }
    void PreviousArea() override { window.MoveFocusArea(false); }
    void ShowIndex() override { window.ShowIndexPanel(); }
    void ToggleFullScreen() override { window.ToggleFullScreen(); }
    void RunButton(ToolbarCommand command) override { window.RunCommand(command); }
    MainWindow& window;
  };

  const BookImage& image_;
  BookmarkStore& bookmarks_;
  // The first command-line argument, "" when none: a page to open first.
  std::string firstArgument_;
  BookSettings settings_;
  // The settings as read before the frame was made, or why they could not be.
  std::optional<BookSettings> readSettings_;
  std::exception_ptr settingsError_;
  bool backAvailable_ = false;
  bool forwardAvailable_ = false;
  // What the pane last reported of its history, in every paging mode.
  bool historyBack_ = false;
  bool historyForward_ = false;
  bool pageLoaded_ = false;
  std::string storedBookmark_;
  bool autoAdvanceEnabled_ = false;
  int autoAdvancePeriodMs_ = 1000;
  BookSettings::StartState startState_ = BookSettings::StartState::Centred;
  int zoom_ = 100;
  // Where the last F6 moved the keyboard, and from which window (compared,
  // never used): a part that would not take it leaves the focus there.
  int focusPart_ = -1;
  const void* focusLeft_ = nullptr;
  bool closing_ = false;
  // Before the full screen: whether the toolbar showed, and the side panel's
  // page (0 none, 1 search, 2 contents, 3 index).
  bool toolbarShownBefore_ = true;
  int panelPageBefore_ = 0;
  HandOverLimit handOvers_;
  // The address the contents asked the pane for last, as the pane reports it.
  std::string contentsAddress_;
  // Serves the book's pages, which must come before the pane exists.
  PageDelivery delivery_;
  ContentsBridge contentsBridge_{*this};
  LinkBridge linkBridge_{*this};
  KeyBridge keyBridge_{*this};
  ContentsNavigator contents_;
  LinkCommands links_;
  Toolbar* toolbar_ = nullptr;
  wxSplitterWindow* splitter_ = nullptr;
  SidePanel* sidePanel_ = nullptr;
  std::unique_ptr<PagePane> pane_;
  std::unique_ptr<SearchHighlight> highlight_;
  wxBoxSizer* frameSizer_ = nullptr;
  AboutBox* aboutBox_ = nullptr;
  wxTimer autoAdvance_;
  // Last: it reads image_ until it is done.
  std::future<ContentsTree> contentsLoading_;
};

}  // namespace ebook
