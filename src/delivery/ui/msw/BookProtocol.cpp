/*
 * Routes the control's http requests to the book image by registering a class factory with
 * urlmon's session. The factory makes a new handler object on each call, and its Start passes the
 * address to a PageProtocolHandler, whose reports go back to urlmon through SinkAdapter. Which
 * image and registry answer is held in globals that can be swapped or cleared while the
 * registration stays. ExpectNavigation has to come before the request it concerns, because Start
 * looks the address up there and uses the entry up.
 */
#include "delivery/ui/msw/BookProtocol.h"

#include <urlmon.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "delivery/PageProtocolRegistry.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/msw/ComObject.h"
#include "delivery/ui/msw/PageProtocolHandler.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

// The handler's class identifier: any fixed value of our own.
// {6C1E5A3B-2F4D-4B8E-9A71-0E5D3C2B1A94}
constexpr CLSID kBookProtocolClass = {
    0x6c1e5a3b, 0x2f4d, 0x4b8e, {0x9a, 0x71, 0x0e, 0x5d, 0x3c, 0x2b, 0x1a, 0x94}};

// What answers now; both null before registration and after forgetting.
// Everything here runs on the GUI thread, where urlmon calls the handlers of
// the WebBrowser control.
const BookImage* g_image = nullptr;
const PageProtocolRegistry* g_registry = nullptr;
std::atomic<int> g_answered{0};
IInternetSession* g_session = nullptr;
std::set<std::string> g_navigations;  // ExpectNavigation's, lower-cased, without "#fragment"
constexpr std::size_t kMaxExpected = 64;

// Both sides of the lookup go through here, so "Page.HTM#Top" and "page.htm" meet as the same key.
// Without a '#', find gives npos and min keeps the full length. Only ASCII letters are folded;
// other bytes of the book's code page stay as they are.
std::string NavigationKey(std::string address) {
  address.resize(std::min(address.find('#'), address.size()));
  for (char& c : address) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return address;
}
IClassFactory* g_factory = nullptr;

// The browser's sink, as the handler reports to it.
class SinkAdapter : public ProtocolSink {
 public:
  // Holds its own reference to the browser's sink, given back when the last shared_ptr to the
  // adapter goes, which is at Terminate at the latest once the handler has accepted the request.
  explicit SinkAdapter(IInternetProtocolSink* sink) : sink_(sink) { sink_->AddRef(); }
  ~SinkAdapter() override { sink_->Release(); }
  void ReportData(std::uint32_t flags, std::uint64_t progress, std::uint64_t progressMax) override {
    sink_->ReportData(flags, static_cast<ULONG>(progress), static_cast<ULONG>(progressMax));
  }
  void ReportResult(HResult result, std::uint32_t error, std::string_view text) override {
    const std::wstring wide = WideFromUtf8(text);
    // The wide copy lives only until this call returns. Success passes null rather than an empty
    // string.
    sink_->ReportResult(static_cast<HRESULT>(result), error, text.empty() ? nullptr : wide.c_str());
  }

 private:
  IInternetProtocolSink* sink_;
};

class BookProtocolHandler : public ComObject<IInternetProtocol, IInternetProtocolRoot> {
 public:
  HRESULT STDMETHODCALLTYPE Start(LPCWSTR url, IInternetProtocolSink* sink, IInternetBindInfo*,
                                  DWORD, HANDLE_PTR) override {
    // After ForgetBookSource both pointers are null, so a request that still arrives is declined
    // here before anything is dereferenced.
    if (!url || !g_image || !g_registry || !g_registry->registered())
      return INET_E_USE_DEFAULT_PROTOCOLHANDLER;
    handler_ = std::make_unique<PageProtocolHandler>(*g_image, *g_registry);
    std::shared_ptr<ProtocolSink> adapter;
    if (sink) adapter = std::make_shared<SinkAdapter>(sink);
    // Addresses are 8-bit texts in the core; urlmon hands over escaped ASCII
    // for what the viewer built, and the book's code page for anything else.
    const std::string address = BookTextFromWide(url);
    // Erasing is both the test and the use: one expected navigation marks one request, and a
    // second request for the same address counts as an ordinary one.
    const bool navigation = g_navigations.erase(NavigationKey(address)) > 0;
    const HResult result = handler_->Start(address, std::move(adapter), navigation);
    // A declined request keeps no handler, so later Read calls give 0 bytes and S_FALSE. A damaged
    // entry's failure is not a decline: it keeps the handler and is counted as answered.
    if (result == kInetEUseDefaultProtocolHandler) {
      handler_.reset();
    } else {
      ++g_answered;
    }
    return static_cast<HRESULT>(result);
  }
  HRESULT STDMETHODCALLTYPE Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Abort(HRESULT, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Terminate(DWORD) override {
    if (handler_) handler_->Terminate();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  // The count read cannot exceed `count`, so narrowing it to ULONG loses nothing. `read` may be
  // null.
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    std::size_t got = 0;
    const HResult result = handler_ ? handler_->Read(buffer, count, got) : kSFalse;
    if (read) *read = static_cast<ULONG>(got);
    return static_cast<HRESULT>(result);
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE LockRequest(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnlockRequest() override { return S_OK; }

 private:
  std::unique_ptr<PageProtocolHandler> handler_;
};

class BookProtocolFactory : public ComObject<IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* handler = new (std::nothrow) BookProtocolHandler;
    if (!handler) return E_OUTOFMEMORY;
    const HRESULT result = handler->QueryInterface(iid, out);
    // The new object starts with one reference. QueryInterface makes it 2 and this Release leaves
    // the caller's 1; if the interface is refused, the count falls from 1 to 0 and the object
    // deletes itself.
    handler->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

void RegisterBookScheme(const BookImage& image, const PageProtocolRegistry& registry) {
  g_image = &image;
  g_registry = &registry;
  // A later call only changes what answers; the name space is registered once per session held.
  if (g_session) return;
  if (FAILED(CoInternetGetSession(0, &g_session, 0)) || !g_session) {
    g_session = nullptr;
    return;
  }
  g_factory = new BookProtocolFactory;
  g_session->RegisterNameSpace(g_factory, kBookProtocolClass, L"http", 0, nullptr, 0);
}

// The factory is released only after urlmon has been told to drop it. Clearing g_session lets a
// later RegisterBookScheme register anew.
void UnregisterBookScheme() {
  if (!g_session) return;
  g_session->UnregisterNameSpace(g_factory, L"http");
  g_factory->Release();
  g_factory = nullptr;
  g_session->Release();
  g_session = nullptr;
}

void ForgetBookSource(const PageProtocolRegistry& registry) {
  // Compared by address: a registry that has already been replaced by a newer one must not take
  // the newer one's pages away.
  if (g_registry != &registry) return;
  g_registry = nullptr;
  g_image = nullptr;
}

void ExpectNavigation(const std::string& address) {
  // Addresses never requested would otherwise pile up. At 64 entries all are dropped before the
  // new one goes in; a dropped one costs only the notice, as its missing page then comes back
  // empty.
  if (g_navigations.size() >= kMaxExpected) g_navigations.clear();
  g_navigations.insert(NavigationKey(address));
}

int BookRequestsAnswered() { return g_answered.load(); }

void ServeBookPages(const BookImage& image, const PageProtocolRegistry& registry) {
  RegisterBookScheme(image, registry);
}

void StopServingBookPages(const PageProtocolRegistry& registry) {
  // Once nothing answers, the system's handler takes the book host again.
  ForgetBookSource(registry);
  // Still set when another registry answers, and then the registration must stay.
  if (!g_registry) UnregisterBookScheme();
}

}  // namespace ebook
