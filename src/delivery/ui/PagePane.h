#pragma once
// The page pane: the embedded browser that shows a book's pages, as the
// window sees it. Each system has its own: WebKitGTK on Linux (gtk/), the
// system's WebBrowser control on Windows (msw/). The window speaks only this
// interface; what an engine calls things stays inside its pane.
//
// Addresses are 8-bit texts as the viewer builds them: a book address (the
// location prefix + page name), a plain local path of the page folder (opened
// as a file), or any other address.

#include <functional>
#include <memory>
#include <string>

#include "settings/ViewerTexts.h"

class wxWindow;

namespace ebook {

class BookImage;
class PageProtocolRegistry;

enum class PaneState {
  kBlank,    // nothing asked for yet
  kLoading,  // a top-level document is on its way
  kLoaded,   // the last top-level document finished loading
  kFailed,   // the last top-level document could not be loaded
};

enum class PaneNavigation { kProceed, kCancel };

// A key pressed inside the page, before the page sees it. `code` numbers the
// key as wxWidgets does (WXK_LEFT, WXK_F3, WXK_NUMPAD_ADD, ...; letters as
// their upper-case ASCII, digits and signs as their ASCII).
struct PaneKey {
  int code = 0;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// True for the keys beyond letters, digits and signs that the panes offer to
// the window: the keys of the window's shortcuts (a test holds the shortcut
// table to this list, so a new shortcut's key is added here too).
bool IsOfferedKey(int code);

class PagePane {
 public:
  struct Events {
    // Before every navigation of a frame of the pane (links, scripts, history
    // and the viewer's own Navigate), fragment-only ones included. kCancel
    // keeps the page shown.
    std::function<PaneNavigation(const std::string& address)> navigating;
    // Once per completed top-level document, with its address.
    std::function<void(const std::string& address)> loaded;
    // Whenever going back or forward in the pane's history may have become
    // possible or impossible.
    std::function<void(bool canGoBack, bool canGoForward)> historyChanged;
    // An address for the desktop (a web page, a "mailto:" link) that the pane
    // decided to hand over: asked for by the book's pages or the viewer, or
    // by other content through the reader's own click or key in its frame.
    std::function<void(const std::string& address)> outsideLink;
    // A page asked for `address` in a new window; the same sources as
    // outsideLink.
    std::function<void(const std::string& address)> newWindowRequested;
    // A key the input filter let through, before the page sees it: true when
    // the window took it (a shortcut), and the page never sees it then.
    std::function<bool(const PaneKey& key)> keyPressed;
    // The wheel turned over the page with Ctrl held: +1 a notch away from
    // the reader (zoom in), -1 towards the reader. The page does not scroll.
    std::function<void(int notches)> zoomWheel;
  };

  virtual ~PagePane() = default;

  // The wx window holding the pane; null after Destroy().
  virtual wxWindow* window() const = 0;

  virtual void Navigate(const std::string& address) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;

  virtual PaneState state() const = 0;
  // The address of the top-level document the pane committed to: never that
  // of a navigation that was cancelled or is still under way; "" when blank.
  virtual std::string address() const = 0;
  // Services events until the pane has stopped loading (bounded), without
  // spinning the processor.
  virtual void WaitWhileLoading() = 0;

  // Gives the page the keyboard; nothing before the first document.
  virtual void FocusPage() = 0;
  // A preview of the printed page whose own button prints; never a direct
  // print.
  virtual void ShowPrintPreview() = 0;
  // The find-on-page dialog; nothing happens before a document is shown.
  virtual void ShowFindDialog() = 0;
  // The find dialog with the keyboard in its text field, holding the page's
  // selected text or, without a selection, the text last looked for.
  virtual void FindInPage() = 0;
  // The next (or previous) occurrence of the text last looked for in the
  // page (the find dialog's or the marked search text), wrapping around.
  virtual void FindAgain(bool forward) = 0;

  // Zoom of the whole page, text and pictures, in percent (100: as the page
  // asks); kept for the pages shown later.
  virtual void SetZoom(int percent) = 0;
  virtual int zoom() const = 0;

  // Marks every occurrence of `text` (UTF-8, letter case ignored) in the page
  // shown and scrolls to the first; "" removes the marks. `counted` hears how
  // many were found, each time the marks change (the find dialog moves the
  // same marks), until the next MarkText.
  virtual void MarkText(const std::string& text, std::function<void(int matches)> counted) = 0;
  // Scrolls to the next or previous mark, wrapping around.
  virtual void NextMark() = 0;
  virtual void PreviousMark() = 0;

  // Input filtering inside the page, as the settings ask.
  virtual void SetInputFilter(bool on) = 0;
  // The captions and buttons of the pane's own windows (find dialog, print
  // preview) in the book's words; a pane whose windows are the system's own
  // keeps the system's language.
  virtual void SetWindowTexts(const ViewerTexts& texts) { (void)texts; }
  // Folder mode: the folder whose files the pane may show, set before any
  // file is in it. False, with `problem` saying why, when the pane cannot keep
  // the folder's pages to the book's own files: then it must show none.
  virtual bool SetPageFolder(const std::string& folder, std::string& problem) = 0;

  // Stops loading and destroys the pane's windows (preview, find included).
  virtual void Destroy() = 0;
};

// The pane of this system, created in `parent`. ServeBookPages must come
// before the first pane exists.
std::unique_ptr<PagePane> CreatePagePane(wxWindow* parent, PagePane::Events events);

// From now on the panes ask `image` and `registry` for book addresses
// (protocol mode); both must live until StopServingBookPages(registry).
// Later calls only change what answers.
void ServeBookPages(const BookImage& image, const PageProtocolRegistry& registry);
// Forgets `registry` (and its image) when it is the one answering, so that no
// request reaches an object that is gone; such requests then fail.
void StopServingBookPages(const PageProtocolRegistry& registry);

// The form in which the pane reports `address` back (in its events and
// address()): a page-folder path becomes a file address.
std::string PaneAddressOf(const std::string& address);

}  // namespace ebook
