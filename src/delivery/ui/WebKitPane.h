#pragma once
// The browser pane: a WebKitGTK web view placed in a wx window, with the
// operations the viewer performs on it and the events it reports.
//
// Addresses are 8-bit texts as the viewer builds them: a book address
// (kBookPrefix + page name), a plain local path of the page folder ("/tmp/
// TMP1-2/PAGE.HTM", opened as a file), or any other address.

#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
// After the window: wxWeakRef needs the full type it tracks.
#include <wx/weakref.h>

#include "delivery/InputFilter.h"

class wxEventLoopBase;
class wxFindReplaceDialog;
class wxFindDialogEvent;
class wxNativeWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace ebook {

class CaseAliaser;
class PrintPreview;

class WebKitPane {
 public:
  // History commands of the command-state reports.
  static constexpr int kCommandForward = 1;
  static constexpr int kCommandBack = 2;

  struct Events {
    // Before every navigation of a frame of the pane (links, scripts, history
    // and the viewer's own Navigate), fragment-only ones included. Setting
    // `cancel` keeps the page shown.
    std::function<void(const std::string& address, bool& cancel)> beforeNavigate;
    // Once per completed top-level document.
    std::function<void()> documentComplete;
    // Whenever the history's back or forward availability may have changed.
    std::function<void(int command, bool enable)> commandStateChange;
    // An address for the desktop to open (a web page asked for in a new
    // window, a "mailto:" link); the system browser when not set.
    std::function<void(const std::string& address)> openOutside;
  };

  // Creates the web view in `parent`. The book scheme must be registered
  // before the first pane exists (RegisterBookScheme).
  WebKitPane(wxWindow* parent, Events events);
  ~WebKitPane();
  WebKitPane(const WebKitPane&) = delete;
  WebKitPane& operator=(const WebKitPane&) = delete;

  // The wx window holding the view; null after Destroy().
  wxWindow* window() const;
  WebKitWebView* view() const { return view_; }

  void Navigate(const std::string& address);
  void GoBack();
  void GoForward();
  void Refresh();
  void Stop();
  // Renders the page to a PDF and shows it in a preview window whose Print
  // button opens the print dialog. Never prints directly.
  void ShowPrintPreview();
  // The find-on-page dialog; nothing happens before a document is shown.
  void ShowFindDialog();
  // The address of the shown top-level document ("" before the first one).
  std::string LocationURL() const;
  // The address of the last top-level document the pane committed to: never
  // that of a navigation that was cancelled or is still under way.
  const std::string& CommittedURL() const { return committedURL_; }
  bool Busy() const;
  // Services events until the pane has stopped loading, without spinning:
  // pending events are handled once, then the loop sleeps until the next one.
  void WaitWhileBusy();
  // Gives the page the keyboard; nothing before the first document.
  void ActivateBrowserUI();
  bool HasDocument() const { return hasDocument_; }

  // Input filtering inside the page, as the settings ask.
  void SetInputFilter(bool on) { filter_.SetOn(on); }
  const InputFilter& inputFilter() const { return filter_; }
  // Folder mode: navigations to files of `folder` that miss only by letter
  // case get an alias first.
  void SetPageFolder(const std::string& folder);

  // Stops loading and destroys the view and its windows (preview, find).
  void Destroy();

  // Loads seen so far (completed top-level documents) and the address of the
  // latest; tests wait on them.
  int documentsCompleted() const { return documentsCompleted_; }
  const std::string& lastCompletedURL() const { return lastCompletedURL_; }
  // Opened print previews (tests).
  PrintPreview* printPreview() const;
  wxFindReplaceDialog* findDialog() const;

  // Routes an address a page wanted in a new window: book pages and files of
  // the page folder open in the pane, web addresses in the system's browser
  // when `handOver` allows it.
  void OpenNewWindowRequest(const std::string& address, bool handOver = true);
  // Hand-overs to the desktop are limited to one per click or key press of
  // the reader's in the page: true once after each such input.
  bool TakeHandOver();
  // Whether a frame may navigate to `uri`: local files only inside the page
  // folder, unless the viewer asked for the address itself or it comes from
  // the history.
  bool MayShow(const std::string& uri, int navigationType);
  // True for a file:// address of a file inside the page folder.
  bool InPageFolder(const std::string& uri) const;
  // Hands `address` to the desktop (Events::openOutside).
  void OpenOutside(const std::string& address);
  // How long WaitWhileBusy waits at most.
  static constexpr int kWaitLimitMs = 20000;

  // The address WebKit is asked to load for `address` (file:// for paths).
  static std::string ToEngineAddress(const std::string& address);

 private:
  struct Signals;
  friend struct Signals;

  void ReportHistory();
  void OnFind(wxFindDialogEvent& event);
  void EnsureAlias(const std::string& uri);

  Events events_;
  wxNativeWindow* holder_ = nullptr;
  WebKitWebView* view_ = nullptr;
  InputFilter filter_;
  bool hasDocument_ = false;
  bool loadStarted_ = false;
  std::string committedURL_;
  int documentsCompleted_ = 0;
  std::string lastCompletedURL_;
  std::string pageFolder_;
  std::string viewerAddress_;
  unsigned inputsSeen_ = 0;
  unsigned inputsSpent_ = 0;
  std::unique_ptr<CaseAliaser> aliaser_;
  wxEventLoopBase* waitLoop_ = nullptr;
  wxWeakRef<wxWindow> findDialog_;
  std::string findText_;
  int findFlags_ = -1;
  wxWeakRef<wxWindow> preview_;
};

}  // namespace ebook
