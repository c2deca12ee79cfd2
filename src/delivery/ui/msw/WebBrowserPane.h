#pragma once
// The page pane on Windows: the system's WebBrowser control hosted in a
// wxActiveXContainer. Its DWebBrowserEvents2 become the pane's events; the
// input filter is a message hook on the GUI thread.

#include <wx/defs.h>
#include <wx/msw/wrapwin.h>

#include <functional>
#include <string>

#include "delivery/InputFilter.h"
#include "delivery/ui/PagePane.h"

struct IWebBrowser2;
class wxActiveXContainer;
class wxActiveXEvent;
class wxPanel;

namespace ebook {

class WebBrowserPane : public PagePane {
 public:
  WebBrowserPane(wxWindow* parent, Events events);
  ~WebBrowserPane() override;

  wxWindow* window() const override;
  void Navigate(const std::string& address) override;
  void GoBack() override;
  void GoForward() override;
  void Reload() override;
  void Stop() override;
  PaneState state() const override { return state_; }
  std::string address() const override;
  void WaitWhileLoading() override;
  void FocusPage() override;
  void ShowPrintPreview() override;
  void ShowFindDialog() override;
  // The control's own find dialog takes the page's selection itself.
  void FindInPage() override { ShowFindDialog(); }
  void FindAgain(bool forward) override;
  void SetZoom(int percent) override;
  int zoom() const override { return zoom_; }
  void MarkText(const std::string& text, std::function<void(int matches)> counted) override;
  void NextMark() override;
  void PreviousMark() override;
  void SetInputFilter(bool on) override;
  bool SetPageFolder(const std::string& folder, std::string&) override {
    pageFolder_ = folder;
    return true;
  }
  void Destroy() override;

  // Whether the last BeforeNavigate2 was cancelled (tests).
  bool lastNavigationCancelled() const { return lastCancelled_; }

 private:
  void OnEvent(wxActiveXEvent& event);
  void OnBeforeNavigate(wxActiveXEvent& event);
  bool IsTopLevel(IDispatch* frame) const;
  // Whether a document's address is not the book's (a web page, a file
  // outside the page folder); "" and "about:" are their maker's.
  bool IsForeignDocument(const std::string& address) const;
  // True once after each click or key press of the reader's in the control.
  bool TakeInput();
  bool Busy() const;
  void InstallHook();
  void RemoveHook();
  static LRESULT CALLBACK FilterMessages(int code, WPARAM wParam, LPARAM lParam);
  bool Swallows(const MSG& message) const;
  bool InsideControl(HWND window) const;
  // Offers a key or Ctrl+wheel message inside the control to the window's
  // shortcuts and zoom: true when taken (the control must not see it).
  bool TakeShortcut(const MSG& message);
  // The zoom on the document shown (the control starts each at its own).
  void ApplyZoom();
  // Selects the `step`th match from the current one (0: the first).
  void SelectMark(int step);

  Events events_;
  wxPanel* panel_ = nullptr;
  wxActiveXContainer* container_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  PaneState state_ = PaneState::kBlank;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool lastCancelled_ = false;
  InputFilter filter_;
  HHOOK hook_ = nullptr;
  // Clicks and key presses of the reader's inside the control, and how many
  // of them foreign frames have used.
  unsigned inputsSeen_ = 0;
  unsigned inputsSpent_ = 0;
  std::string markedText_;
  int markIndex_ = 0;
  int markCount_ = 0;
  std::string pageFolder_;
  int zoom_ = 100;
  int wheelDelta_ = 0;
};

// The process's entry in the system's browser emulation list, so that pages
// get the document mode of the engine installed rather than quirks mode.
void SetBrowserEmulation();

}  // namespace ebook
