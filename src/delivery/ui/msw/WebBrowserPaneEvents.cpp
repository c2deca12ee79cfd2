// The WebBrowser pane's events, its input filter and its browser emulation.

// clang-format off
#include "delivery/ui/msw/WebBrowserPane.h"
#include <wx/msw/ole/activex.h>
#include <exdisp.h>
#include <exdispid.h>
// clang-format on

#include <filesystem>

#include "common/AsciiText.h"
#include "delivery/BookAddress.h"
#include "delivery/OutsideLinks.h"
#include "delivery/ui/msw/BookProtocol.h"
#include "platform/RunningProgram.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

WebBrowserPane* g_filteredPane = nullptr;

std::string TextOf(const VARIANT* value) {
  if (!value) return {};
  if (V_VT(value) == (VT_BYREF | VT_VARIANT)) value = V_VARIANTREF(value);
  if (V_VT(value) == VT_BSTR && V_BSTR(value)) return BookTextFromWide(V_BSTR(value));
  if (V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value) && *V_BSTRREF(value))
    return BookTextFromWide(*V_BSTRREF(value));
  return {};
}

IDispatch* DispatchOf(const VARIANT* value) {
  if (!value) return nullptr;
  if (V_VT(value) == VT_DISPATCH) return V_DISPATCH(value);
  if (V_VT(value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(value)) return *V_DISPATCHREF(value);
  return nullptr;
}

bool BoolOf(const VARIANT* value) {
  if (!value) return false;
  if (V_VT(value) == VT_BOOL) return V_BOOL(value) != VARIANT_FALSE;
  if (V_VT(value) == (VT_BYREF | VT_BOOL)) return *V_BOOLREF(value) != VARIANT_FALSE;
  return false;
}

long LongOf(const VARIANT* value) {
  if (!value) return 0;
  if (V_VT(value) == VT_I4) return V_I4(value);
  if (V_VT(value) == VT_INT) return V_INT(value);
  return 0;
}

void SetCancel(VARIANT* value) {
  if (value && V_VT(value) == (VT_BYREF | VT_BOOL) && V_BOOLREF(value))
    *V_BOOLREF(value) = VARIANT_TRUE;
}

// Argument `index` (counted as the event declares them) of an event with
// `count` arguments; DISPPARAMS holds them last-first.
VARIANT* Argument(wxActiveXEvent& event, unsigned index, unsigned count) {
  wxActiveXEventNativeMSW* native = event.GetNativeParameters();
  if (!native || !native->pDispParams || native->pDispParams->cArgs != count) return nullptr;
  return &native->pDispParams->rgvarg[count - 1 - index];
}

bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  IUnknown* ua = nullptr;
  IUnknown* ub = nullptr;
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
  const bool same = ua && ua == ub;
  if (ua) ua->Release();
  if (ub) ub->Release();
  return same;
}

// The address of the document a frame shows now; "" when it has none.
std::string FrameAddress(IDispatch* frame) {
  if (!frame) return {};
  IWebBrowser2* browser = nullptr;
  if (FAILED(frame->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) ||
      !browser)
    return {};
  std::string text;
  BSTR url = nullptr;
  if (SUCCEEDED(browser->get_LocationURL(&url)) && url) {
    text = BookTextFromWide(url);
    SysFreeString(url);
  }
  browser->Release();
  return text;
}

}  // namespace

bool WebBrowserPane::IsTopLevel(IDispatch* frame) const { return SameObject(frame, browser_); }

bool WebBrowserPane::IsForeignDocument(const std::string& address) const {
  const std::string shown = AsciiLower(address);
  // A frame with no document yet runs its maker's scripts, which are judged
  // by the maker's own navigations.
  if (shown.empty() || shown.starts_with("about:")) return false;
  if (shown.starts_with(kBookPrefix)) return false;
  if (!pageFolder_.empty()) {
    const std::string folder = AsciiLower(PaneAddressOf(pageFolder_));
    const std::string inside = folder.ends_with("/") ? folder : folder + "/";
    if (shown.starts_with(inside)) return false;
  }
  return true;
}

bool WebBrowserPane::TakeInput() {
  if (inputsSeen_ == inputsSpent_) return false;
  inputsSpent_ = inputsSeen_;
  return true;
}

void WebBrowserPane::OnEvent(wxActiveXEvent& event) {
  switch (event.GetDispatchId()) {
    case DISPID_BEFORENAVIGATE2:
      OnBeforeNavigate(event);
      break;
    case DISPID_DOCUMENTCOMPLETE:
      if (IsTopLevel(DispatchOf(Argument(event, 0, 2)))) {
        state_ = PaneState::kLoaded;
        ApplyZoom();
        if (events_.loaded) events_.loaded(TextOf(Argument(event, 1, 2)));
      }
      break;
    case DISPID_NAVIGATEERROR:
      if (IsTopLevel(DispatchOf(Argument(event, 0, 5)))) state_ = PaneState::kFailed;
      break;
    case DISPID_COMMANDSTATECHANGE: {
      const long command = LongOf(Argument(event, 0, 2));
      const bool enable = BoolOf(Argument(event, 1, 2));
      if (command == CSC_NAVIGATEBACK) canGoBack_ = enable;
      if (command == CSC_NAVIGATEFORWARD) canGoForward_ = enable;
      if ((command == CSC_NAVIGATEBACK || command == CSC_NAVIGATEFORWARD) && events_.historyChanged)
        events_.historyChanged(canGoBack_, canGoForward_);
      break;
    }
    case DISPID_NEWWINDOW3:
      // (ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl). No second browser
      // window: the window decides what becomes of it, when the opener is the
      // book's or the reader clicked or pressed a key for it.
      SetCancel(Argument(event, 1, 5));
      if (IsForeignDocument(TextOf(Argument(event, 3, 5))) && !TakeInput()) break;
      if (events_.newWindowRequested) events_.newWindowRequested(TextOf(Argument(event, 4, 5)));
      break;
    default:
      break;
  }
}

void WebBrowserPane::OnBeforeNavigate(wxActiveXEvent& event) {
  // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
  constexpr unsigned kArguments = 7;
  const std::string url = TextOf(Argument(event, 1, kArguments));
  IDispatch* frame = DispatchOf(Argument(event, 0, kArguments));
  const bool topLevel = IsTopLevel(frame);
  // The book's addresses share the http name space with the web, so a frame
  // showing other content could reach the link commands or the desktop: it
  // may, but only at the reader's own click or key press, one each.
  const bool reachesOut = AsciiLower(url).starts_with(kBookPrefix) || IsOutsideLink(url);
  if (reachesOut && IsForeignDocument(FrameAddress(frame)) && !TakeInput()) {
    lastCancelled_ = true;
  } else {
    lastCancelled_ = events_.navigating && events_.navigating(url) == PaneNavigation::kCancel;
  }
  if (lastCancelled_) {
    SetCancel(Argument(event, 6, kArguments));
  } else if (topLevel) {
    state_ = PaneState::kLoading;
  }
  // A page or frame led to a page the book lacks shows a notice naming it.
  if (!lastCancelled_ && AsciiLower(url).starts_with(kBookPrefix)) ExpectNavigation(url);
}

void WebBrowserPane::SetInputFilter(bool on) { filter_.SetOn(on); }

void WebBrowserPane::InstallHook() {
  if (hook_) return;
  g_filteredPane = this;
  hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, &WebBrowserPane::FilterMessages, nullptr,
                              ::GetCurrentThreadId());
}

void WebBrowserPane::RemoveHook() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
  hook_ = nullptr;
  if (g_filteredPane == this) g_filteredPane = nullptr;
}

bool WebBrowserPane::InsideControl(HWND window) const {
  return container_ && window && ::IsChild(static_cast<HWND>(container_->GetHWND()), window);
}

bool WebBrowserPane::Swallows(const MSG& message) const {
  PaneInput input;
  input.ctrlHeld = ::GetKeyState(VK_CONTROL) < 0;
  input.altHeld = ::GetKeyState(VK_MENU) < 0;
  switch (message.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      input.kind = PaneInputKind::kButtonPress;
      input.button = 3;
      break;
    case WM_CONTEXTMENU:
      input.kind = PaneInputKind::kContextMenu;
      break;
    case WM_KEYDOWN:
      input.kind = PaneInputKind::kKeyPress;
      break;
    default:
      return false;
  }
  return filter_.Swallows(input);
}

LRESULT CALLBACK WebBrowserPane::FilterMessages(int code, WPARAM wParam, LPARAM lParam) {
  WebBrowserPane* pane = g_filteredPane;
  // First whether the message is for a window inside the control: most are
  // not. A dropped message becomes WM_NULL: nothing reads or dispatches it.
  if (code == HC_ACTION && wParam == PM_REMOVE && pane) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (pane->InsideControl(message->hwnd)) {
      if (pane->Swallows(*message) || pane->TakeShortcut(*message)) {
        message->message = WM_NULL;
      } else if (message->message == WM_LBUTTONDOWN || message->message == WM_MBUTTONDOWN ||
                 message->message == WM_KEYDOWN) {
        ++pane->inputsSeen_;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void SetBrowserEmulation() {
  // The document mode of the installed engine: its major version times 1000,
  // +1 from version 10 on (edge mode that ignores <!DOCTYPE>), +999 for 8 and
  // 9 (standards mode forced). The value is the user's, for this program's
  // file name only.
  HKEY key = nullptr;
  DWORD major = 11;
  wchar_t version[32] = {};
  DWORD size = sizeof version;
  for (const wchar_t* name : {L"svcVersion", L"Version"}) {
    size = sizeof version - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Internet Explorer", name,
                       RRF_RT_REG_SZ, nullptr, version, &size) == ERROR_SUCCESS) {
      major = static_cast<DWORD>(_wtoi(version));
      break;
    }
  }
  if (major < 7) return;
  const DWORD mode = major >= 10 ? major * 1000 + 1 : major >= 8 ? major * 1000 + 999 : 7000;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                        L"FEATURE_BROWSER_EMULATION",
                        0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  const std::wstring program = RunningProgramPath().filename().wstring();
  ::RegSetValueExW(key, program.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode),
                   sizeof mode);
  ::RegCloseKey(key);
}

}  // namespace ebook
