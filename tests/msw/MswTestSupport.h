#pragma once
// Pumping the GUI thread's messages until something happens, for tests of
// asynchronous COM (urlmon, the WebBrowser control).

#include <wx/app.h>
#include <wx/msw/wrapwin.h>

#include <chrono>
#include <functional>

namespace ebook::test {

// Services messages until `done` holds or `seconds` have passed; true when
// `done` held.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    ::Sleep(5);
  }
  return true;
}

}  // namespace ebook::test
