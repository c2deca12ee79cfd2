#pragma once
// The page pane on Linux: a WebKitGTK web view placed in a wx window. What
// the engine reports is turned into the pane's events here; nothing of
// WebKit reaches the window.

#include <wx/window.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
// After the window: wxWeakRef needs the full type it tracks.
#include <wx/weakref.h>

#include "common/HandOverLimit.h"
#include "delivery/InputFilter.h"
#include "delivery/ui/PagePane.h"

class wxEventLoopBase;
class wxFindReplaceDialog;
class wxFindDialogEvent;
class wxNativeWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace ebook {

class CaseAliaser;
class PrintPreview;

class WebKitPane final : public PagePane {
 public:
  // Creates the web view in `parent` (ServeBookPages must have come first).
  WebKitPane(wxWindow* parent, Events events);
  ~WebKitPane() override;
  WebKitPane(const WebKitPane&) = delete;
  WebKitPane& operator=(const WebKitPane&) = delete;

  wxWindow* window() const override;
  void Navigate(const std::string& address) override;
  void GoBack() override;
  void GoForward() override;
  void Reload() override;
  void Stop() override;
  PaneState state() const override;
  std::string address() const override;
  // Pending events are handled once, then the loop sleeps until the next one.
  void WaitWhileLoading() override;
  void FocusPage() override;
  // Renders the page to a PDF and shows it in a preview window whose Print
  // button opens the print dialog.
  void ShowPrintPreview() override;
  void ShowFindDialog() override;
  // Reads the page's selection first; the dialog opens when it is known.
  void FindInPage() override;
  void FindAgain(bool forward) override;
  void SetZoom(int percent) override;
  int zoom() const override { return zoom_; }
  void MarkText(const std::string& text, std::function<void(int matches)> counted) override;
  void NextMark() override;
  void PreviousMark() override;
  void SetInputFilter(bool on) override { filter_.SetOn(on); }
  void SetWindowTexts(const ViewerTexts& texts) override { texts_ = texts; }
  // Navigations to files of `folder` that miss only by letter case get an
  // alias first.
  bool SetPageFolder(const std::string& folder, std::string& problem) override;
  void Destroy() override;

  // The engine's side, for the pane's own files and its tests.
  WebKitWebView* view() const { return view_; }
  const InputFilter& inputFilter() const { return filter_; }
  PrintPreview* printPreview() const;
  wxFindReplaceDialog* findDialog() const;
  // Whether the document shown holds content that is not the book's (itself
  // or a frame): its scripts may then reach the desktop only through the
  // reader's gesture.
  bool foreignContent() const { return foreignContent_; }
  // The address the pane reports for the document shown: never one it
  // refused (see WebKitPaneRefused.cpp).
  std::string ReportedAddress() const;
  // How long after a click or key press of the reader's in the pane a page
  // may open one dialog (print, alert, confirm, prompt).
  static constexpr int kInputWindowMs = 1000;
  // A key pressed in the page, offered to the window's shortcuts: true when
  // taken. Ctrl+wheel notches (fractions add up) zoom through the window.
  bool OfferKey(const PaneKey& key);
  void OnZoomWheel(double notches);
  // The page shown comes back after the engine's page process died, unless
  // it did so less than this long before.
  static constexpr std::chrono::milliseconds kRestartPauseMs{10000};
  // How long WaitWhileLoading waits at most.
  static constexpr int kWaitLimitMs = 20000;

 private:
  struct Signals;
  friend struct Signals;
  struct Printing;
  friend struct Printing;
  struct Sources;
  friend struct Sources;

  // Routes an address a page wanted in a new window: book pages and files of
  // the page folder open in the pane; others go to the window when
  // `handOver` allows it.
  void OpenNewWindowRequest(const std::string& address, bool handOver);
  // Whether a navigation to `uri` may reach the desktop: one the reader's
  // gesture started, the book's (see FromBook) or the viewer's own.
  bool MayHandOver(const std::string& uri, bool userGesture, bool fromBook) const;
  // True for the book's addresses and the page folder's files.
  bool IsBookAddress(const std::string& uri) const;
  // True for a frame's address that is the book's (also a blob of the book's).
  bool IsBookFrame(const std::string& uri) const;
  // A page of the page folder that is not there: shows the missing-page
  // notice in its place (a failed load of the page), or writes it as that
  // file (a navigation, of the page or a frame); false for any other address.
  bool ShowMissingPage(const std::string& uri);
  void PlaceMissingPage(const std::string& uri);
  bool MissingFile(const std::string& uri, std::string& local, std::string& page) const;
  // A folder of the page folder asked for by the viewer (a first argument
  // ".."): the notice stands in its place, not the folder's listing.
  bool ShowFolderNotice(const std::string& uri);
  // A frame of the document shown now holds `uri`.
  void NoteFrame(const std::string& uri);
  // A frame at `frame` told of `request` ("open ADDRESS", "alert MESSAGE",
  // "print "...) just before asking the engine for it.
  void NoteTold(const std::string& frame, const std::string& request);
  // True once for a request a book frame told of a moment ago.
  bool TakeTold(const std::string& request);
  // Whether `request` is known to come from the book: the document shown is a
  // book page with nothing foreign in it, or a book frame told of it.
  bool FromBook(const std::string& request);
  // Reports every frame's address to NoteFrame and the requests frames tell
  // of to NoteTold; gates the page's dialogs.
  void WatchSources();
  // Whether the dialog `request` a page asks for may open now (see
  // WebKitPaneSources).
  bool MayOpenDialog(const std::string& request);
  void NoteInput();
  // True once for a click or key press of the reader's in the last
  // kInputWindowMs.
  bool TakeRecentInput();
  // Whether a frame may navigate to `uri`: local files only inside the page
  // folder, unless the viewer asked for the address itself or it comes from
  // the history.
  bool MayShow(const std::string& uri, int navigationType);
  // True for a file:// address of a file inside the page folder.
  bool InPageFolder(const std::string& uri) const;
  // `mayHandOver` false keeps an outside link from the desktop whatever its
  // source (a redirect without the reader's gesture).
  PaneNavigation Decide(const std::string& uri, int navigationType, bool userGesture,
                        bool mayHandOver);
  // Routes a new-window request once the engine's call has returned.
  void QueueNewWindowRequest(const std::string& uri, bool userGesture);
  void ReportHistory();
  void ReportMarks(int matches);
  void OnFind(wxFindDialogEvent& event);
  // The find dialog's text field set to `text` (when not empty) and focused.
  void OpenFindWith(const std::string& text);
  void ConnectShortcuts();
  // Navigations refused in Decide that the engine carried out anyway (see
  // WebKitPaneRefused.cpp) are taken back.
  void WatchRefused();
  void NoteRefused(const std::string& uri);
  bool IsRefused(const std::string& uri) const;
  void OnUriChanged();
  // Whether the history's next entry that way is one the pane refused.
  bool RefusedAhead(bool forward) const;
  // Whether the history stands on a refused entry, about to be taken back.
  bool OnRefusedEntry() const;
  // The address the engine shows now.
  std::string ShownAddress() const;
  void EnsureAlias(const std::string& uri);
  // Makes the engine's page process count as holding file access, as it does
  // in folder mode (see WebKitPaneFolder.cpp); EndFileAccess lets it go.
  void GrantFileAccess();
  void EndFileAccess();
  bool Loading() const;

  Events events_;
  wxNativeWindow* holder_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // A hidden view sharing view_'s page process, for GrantFileAccess.
  WebKitWebView* fileAccess_ = nullptr;
  InputFilter filter_;
  bool hasDocument_ = false;
  bool loadStarted_ = false;
  bool loadFailed_ = false;
  bool loadCommitted_ = false;
  // A failed load's error page is the next load to start.
  bool errorPageNext_ = false;
  PaneState outcome_ = PaneState::kBlank;
  std::string committedURL_;
  // The latest refused addresses, and the latest shown address that was
  // none of them.
  std::deque<std::string> refused_;
  std::string keptURL_;
  bool undoing_ = false;
  std::string pageFolder_;
  std::string viewerAddress_;
  bool foreignContent_ = false;
  // Requests book frames told of, not yet asked for, oldest first.
  struct Told {
    std::string request;
    std::chrono::steady_clock::time_point when;
  };
  std::deque<Told> told_;
  // The reader's latest click or key press in the pane, until a dialog used it.
  std::chrono::steady_clock::time_point lastInput_;
  bool inputUnused_ = false;
  // Dialogs of the book's own pages: a storm of them is held as hand-overs are.
  HandOverLimit dialogLimit_;
  std::chrono::steady_clock::time_point lastRestart_;
  std::unique_ptr<CaseAliaser> aliaser_;
  wxEventLoopBase* waitLoop_ = nullptr;
  ViewerTexts texts_;
  wxWeakRef<wxWindow> findDialog_;
  std::string findText_;
  int findFlags_ = -1;
  // The text last looked for, by the find dialog or the marks; whether the
  // engine still holds a search for it.
  std::string lastFindText_;
  bool findActive_ = false;
  int zoom_ = 100;
  double wheelNotches_ = 0;
  std::function<void(int)> marksCounted_;
  wxWeakRef<wxWindow> preview_;
};

// Print jobs of `pane` still running when it is destroyed only clean up.
void ForgetPrintJobsOf(const WebKitPane& pane);

}  // namespace ebook
