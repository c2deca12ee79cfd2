#pragma once
// The main window: toolbar strip, side panel (search or contents), splitter
// and the browser pane. Its creation handler SetUpFromSettings sets the whole viewer
// up from the book settings; OnClose and TearDown end the reading.
//
// Controls keep their designed names. The window is a thin shell: the
// settings, the toolbar layout, the start address, the contents, the link
// commands and the page protocol are decided by the core.

#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "container/EntryNames.h"
#include "delivery/PageProtocolRegistry.h"
#include "navigation/ContentsNavigator.h"
#include "navigation/LinkCommands.h"
#include "settings/BookSettings.h"
#include "viewer/ToolbarLayout.h"

class wxButton;
class wxPanel;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxBoxSizer;
class wxStaticLine;

namespace ebook {

class BookImage;
class BookmarkStore;
class ContentsTreeView;
class LogoImage;
class SearchHighlight;
class SearchRunner;
class FlatButton;
class AboutBox;
class WebKitPane;

// The frame style the settings ask for (switches 28, 30, 31, 32); the designed
// sizeable frame for a book without settings.
long FrameStyleFor(const BookSettings* settings);

class MainWindow : public wxFrame {
 public:
  // Creates the window and runs SetUpFromSettings. An error in SetUpFromSettings is shown
  // in the error box; the window keeps what the earlier steps set up.
  MainWindow(const BookImage& image, BookmarkStore& bookmarks, std::string argument1);
  ~MainWindow() override;

  void SetAboutBox(AboutBox* about) { aboutBox_ = about; }

  // Shows the window in the state the settings ask for (minimised or
  // maximised by switch 29).
  void ShowAsDesigned();

  // --- Controls ---
  wxPanel* Panel1 = nullptr;  // toolbar strip
  // The ten toolbar buttons in placing order (as kToolbarButtons).
  std::array<FlatButton*, 10> toolbarButtons{};
  FlatButton* SpeedButton1 = nullptr;   // Back
  FlatButton* SpeedButton2 = nullptr;   // Next
  FlatButton* SpeedButton3 = nullptr;   // Reload
  FlatButton* SpeedButton4 = nullptr;   // Home
  FlatButton* SpeedButton5 = nullptr;   // Stop
  FlatButton* SpeedButton6 = nullptr;   // Search
  FlatButton* SpeedButton7 = nullptr;   // Print
  FlatButton* SpeedButton8 = nullptr;   // About
  FlatButton* SpeedButton9 = nullptr;   // Exit
  FlatButton* SpeedButton12 = nullptr;  // Content
  LogoImage* Image1 = nullptr;
  wxSplitterWindow* Splitter1 = nullptr;
  wxPanel* Panel2 = nullptr;
  wxPanel* SearchPanel = nullptr;
  wxPanel* TocPanel = nullptr;
  wxStaticText* SearchLabel = nullptr;
  FlatButton* SpeedButton10 = nullptr;  // "X" on the search panel
  wxStaticText* Label4 = nullptr;
  wxButton* Button2 = nullptr;
  wxStaticText* Label1 = nullptr;
  wxTextCtrl* Edit1 = nullptr;
  wxButton* Button1 = nullptr;
  wxStaticText* Label2 = nullptr;
  wxTreeCtrl* SearchTree = nullptr;
  wxPanel* Panel4 = nullptr;
  wxStaticText* Label3 = nullptr;
  wxStaticText* TocLabel = nullptr;
  FlatButton* SpeedButton11 = nullptr;  // "X" on the contents panel
  wxTreeCtrl* TOCtree = nullptr;
  wxTimer Timer1;
  std::unique_ptr<WebKitPane> WebBrowser1;

  // --- State the other parts read ---
  const BookSettings& settings() const { return settings_; }
  const std::string& locationPrefix() const { return locationPrefix_; }
  bool backAvailable() const { return backAvailable_; }
  bool forwardAvailable() const { return forwardAvailable_; }
  bool pageLoaded() const { return pageLoaded_; }
  const std::string& storedBookmark() const { return storedBookmark_; }
  bool timerEnabled() const { return timerEnabled_; }
  int timerPeriodMs() const { return timerPeriodMs_; }
  ContentsNavigator& contents() { return contents_; }
  SearchRunner& search() { return *search_; }
  const PageProtocolRegistry& protocol() const { return protocol_; }
  const ToolbarLayout& toolbarLayout() const { return layout_; }
  // Where SetUpFromSettings stopped: 0 when it ran to its end, else the step number
  // (tests and diagnostics).
  int setupEndedAtStep() const { return setupEndedAt_; }

  // --- Handlers ---
  void SpeedButton1Click();   // Back
  void SpeedButton2Click();   // Next
  void SpeedButton3Click();   // Reload
  void SpeedButton4Click();   // Home
  void SpeedButton5Click();   // Stop
  void SpeedButton6Click();   // Search panel
  void SpeedButton7Click();   // Print preview
  void SpeedButton8Click();   // About
  void SpeedButton9Click();   // Exit
  void SpeedButton12Click();  // Contents panel
  void SpeedButton10Click();  // close the side panel
  void Image1Click();         // logo
  void OnAutoAdvanceTick();

  void OnBeforeNavigate(const std::string& url, bool& cancel);
  void OnDocumentComplete();
  void OnHistoryChanged(int command, bool enable);

  void ApplyToolbarLayout(int w, int h);
  void LoadContents();
  void ReadBookmark();
  void SaveBookmark();

 private:
  void BuildComposition();
  void BuildSidePanel();
  void LayOutSearchPanel();
  void LayOutTocPanel();
  void SetUpFromSettings();
  void ApplySettingsToWindow();
  void SetUpFolderMode();
  void SetUpProtocolMode();
  void OpenStartPage();
  void OnShow();
  void OnClose(wxCloseEvent& event);
  void TearDown();
  void ShowSidePanel(bool contents);
  void EnableAutoAdvance(bool enable);
  wxColour SettingColour(const std::string& text) const;
  void ApplyButtonPictures();
  void ApplyLogo();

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
    void Exit() override { window.SpeedButton9Click(); }
    void ShowSearch() override { window.SpeedButton6Click(); }
    void ShowContents() override { window.SpeedButton12Click(); }
    void Print() override { window.SpeedButton7Click(); }
    MainWindow& window;
  };

  const BookImage& image_;
  BookmarkStore& bookmarks_;
  std::string argument1_;
  BookSettings settings_;
  std::exception_ptr settingsError_;
  std::string locationPrefix_;
  bool backAvailable_ = false;
  bool forwardAvailable_ = false;
  bool pageLoaded_ = false;
  bool deliverySetUp_ = false;
  std::string storedBookmark_;
  bool timerEnabled_ = false;
  int timerPeriodMs_ = 1000;
  int startState_ = 0;  // 0 normal, 1 minimised, 2 maximised
  bool closing_ = false;
  int setupEndedAt_ = -1;
  ToolbarLayout layout_;
  PageProtocolRegistry protocol_;
  ContentsBridge contentsBridge_{*this};
  LinkBridge linkBridge_{*this};
  ContentsNavigator contents_;
  LinkCommands links_;
  std::unique_ptr<ContentsTreeView> tocView_;
  std::unique_ptr<SearchHighlight> highlight_;
  std::unique_ptr<SearchRunner> search_;
  wxBoxSizer* frameSizer_ = nullptr;
  // Bevel3, Bevel1, Bevel2 on the search page; Bevel4 on the contents page.
  std::array<wxStaticLine*, 4> bevels_{};
  AboutBox* aboutBox_ = nullptr;
};

}  // namespace ebook
