/*
 * Hosts the system's WebBrowser control in a panel and turns the pane's calls into COM calls on
 * it. The constructor creates the control, wraps it in a container and then connects events and
 * the message hook; Destroy undoes this. Results of a navigation come back through OnEvent, which
 * updates the load state and the back and forward flags that address, GoBack and GoForward
 * consult. A null browser_ means there is no control, before a successful creation or after
 * Destroy, and page operations then do nothing.
 */
#include "delivery/ui/msw/WebBrowserPane.h"

// clang-format off
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/msw/ole/activex.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ocidl.h>
#include <oleidl.h>
#include <wininet.h>
// clang-format on

#include <chrono>

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

// How long WaitWhileLoading services events at most.
constexpr auto kLoadingWaitLimit = std::chrono::seconds(30);

// The browser's own command group, whose command 1 opens the find dialog.
// {ED016940-BD5B-11CF-BA4E-00C04FD70816}
constexpr GUID kWebBrowserCommands = {
    0xed016940, 0xbd5b, 0x11cf, {0xba, 0x4e, 0x00, 0xc0, 0x4f, 0xd7, 0x08, 0x16}};
constexpr DWORD kFindDialog = 1;

// The system's internet connection state set to connected, so that the
// control never shows its offline page for the book's http addresses.
void GoOnline() {
  INTERNET_CONNECTED_INFO info{INTERNET_STATE_CONNECTED, 0};
  InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
}

}  // namespace

std::unique_ptr<PagePane> CreatePagePane(wxWindow* parent, PagePane::Events events) {
  return std::make_unique<WebBrowserPane>(parent, std::move(events));
}

WebBrowserPane::WebBrowserPane(wxWindow* parent, Events events) : events_(std::move(events)) {
  // Has to precede CoCreateInstance: the engine looks up this program's document mode when it
  // loads in the process.
  SetBrowserEmulation();
  GoOnline();
  panel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "page");
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                              reinterpret_cast<void**>(&browser_))))
    browser_ = nullptr;
  // Without a control the pane is still usable as an empty panel: window() returns it, and no
  // container, event binding or hook exists.
  if (!browser_) return;
  // Script errors of a page are the page's business, not boxes for the reader.
  browser_->put_Silent(VARIANT_TRUE);
  container_ = new wxActiveXContainer(panel_, IID_IWebBrowser2, browser_);
  container_->Bind(wxEVT_ACTIVEX, &WebBrowserPane::OnEvent, this);
  InstallHook();
}

WebBrowserPane::~WebBrowserPane() { Destroy(); }

wxWindow* WebBrowserPane::window() const { return panel_; }

void WebBrowserPane::Navigate(const std::string& address) {
  if (!browser_) return;
  BSTR url = SysAllocString(WideFromBookText(address).c_str());
  browser_->Navigate(url, nullptr, nullptr, nullptr, nullptr);
  SysFreeString(url);
}

void WebBrowserPane::GoBack() {
  // canGoBack_ follows the control's command state events, so a request with no history behind it
  // never reaches the control.
  if (browser_ && canGoBack_) browser_->GoBack();
}

void WebBrowserPane::GoForward() {
  if (browser_ && canGoForward_) browser_->GoForward();
}

void WebBrowserPane::Reload() {
  if (browser_) browser_->Refresh();
}

void WebBrowserPane::Stop() {
  if (browser_) browser_->Stop();
}

std::string WebBrowserPane::address() const {
  // state_ leaves kBlank only once a top-level navigation has been let through or has ended, so
  // until then the control's own idea of its location is not reported.
  if (!browser_ || state_ == PaneState::kBlank) return {};
  BSTR url = nullptr;
  if (FAILED(browser_->get_LocationURL(&url)) || !url) return {};
  std::string text = BookTextFromWide(url);
  SysFreeString(url);
  return text;
}

bool WebBrowserPane::Busy() const {
  VARIANT_BOOL busy = VARIANT_FALSE;
  return browser_ && SUCCEEDED(browser_->get_Busy(&busy)) && busy != VARIANT_FALSE;
}

void WebBrowserPane::WaitWhileLoading() {
  // Bounded, and sleeping between rounds: a page that never finishes must
  // not hold the window or a processor.
  const auto end = std::chrono::steady_clock::now() + kLoadingWaitLimit;
  do {
    // Events are serviced before the first Busy check, so a navigation just requested gets a
    // chance to start; even an idle control costs one round.
    if (wxTheApp) wxTheApp->Yield(true);
    if (!Busy()) break;
    ::Sleep(10);
  } while (std::chrono::steady_clock::now() < end);
}

void WebBrowserPane::FocusPage() {
  if (!browser_) return;
  IDispatch* document = nullptr;
  if (FAILED(browser_->get_Document(&document)) || !document) return;
  // The document is fetched only to learn that one exists; get_Document hands over a reference,
  // which has to be given back.
  document->Release();
  IOleObject* object = nullptr;
  if (SUCCEEDED(browser_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
    IOleClientSite* site = nullptr;
    object->GetClientSite(&site);
    RECT area{};
    ::GetClientRect(static_cast<HWND>(panel_->GetHWND()), &area);
    // UI activation, unlike focusing the container window, lets the control itself take the
    // keyboard for its page.
    object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site, 0,
                   container_ ? static_cast<HWND>(container_->GetHWND()) : nullptr, &area);
    if (site) site->Release();
    object->Release();
  }
}

void WebBrowserPane::ShowPrintPreview() {
  if (browser_) browser_->ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
}

void WebBrowserPane::ShowFindDialog() {
  if (!browser_) return;
  IDispatch* document = nullptr;
  if (FAILED(browser_->get_Document(&document)) || !document) return;
  IOleCommandTarget* target = nullptr;
  if (SUCCEEDED(
          document->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&target))) &&
      target) {
    target->Exec(&kWebBrowserCommands, kFindDialog, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    target->Release();
  }
  document->Release();
}

// Can run twice, since each pointer is nulled once released; the destructor relies on this after
// an explicit call.
void WebBrowserPane::Destroy() {
  // The hook goes first, so that no message is filtered through a pane whose container is already
  // gone.
  RemoveHook();
  if (browser_) {
    browser_->Stop();
    if (container_) container_->Unbind(wxEVT_ACTIVEX, &WebBrowserPane::OnEvent, this);
  }
  if (panel_) {
    // The container goes with the panel, its parent.
    panel_->Destroy();
    panel_ = nullptr;
    container_ = nullptr;
  }
  if (browser_) {
    // This is the pane's own reference from CoCreateInstance, kept until the container has let go
    // of the control.
    browser_->Release();
    browser_ = nullptr;
  }
}

}  // namespace ebook
