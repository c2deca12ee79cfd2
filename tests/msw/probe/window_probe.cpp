// What a window of another program shows, for the end-to-end tests under
// Wine, where the X server sees only top-level windows:
//
//   window_probe TITLE
//
// prints one line for the top-level window titled exactly TITLE and one for
// each window inside it, in creation order:
//
//   DEPTH CLASS X Y WIDTH HEIGHT VISIBLE ENABLED ITEMS TEXT
//
// DEPTH is 0 for the top-level window; X and Y are screen coordinates of the
// window's top left corner; VISIBLE and ENABLED are 1 or 0; ITEMS is a tree
// view's item count, else "-"; TEXT is the window's text in UTF-8, the rest
// of the line. Exits 1 when no such window exists, 64 on a usage error.
//
//   window_probe --top
//
// prints one line for each visible top-level window, front first:
//
//   HANDLE OWNER CLASS X Y WIDTH HEIGHT ENABLED TOPMOST TEXT
//
// HANDLE and OWNER are window handles as numbers (OWNER 0 for none); TOPMOST
// is 1 for a window kept above the others.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

std::wstring WindowText(HWND window) {
  // WM_GETTEXT crosses processes where GetWindowText would not.
  wchar_t buffer[512] = {};
  ::SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
  std::wstring text(buffer);
  for (wchar_t& c : text)
    if (c == L'\n' || c == L'\r') c = L' ';
  return text;
}

int DepthBelow(HWND top, HWND window) {
  int depth = 0;
  for (HWND at = window; at && at != top; at = ::GetParent(at)) ++depth;
  return depth;
}

void PrintWindow(HWND top, HWND window) {
  wchar_t kind[128] = {};
  ::GetClassNameW(window, kind, std::size(kind));
  RECT area{};
  ::GetWindowRect(window, &area);
  std::string items = "-";
  if (std::wstring(kind) == WC_TREEVIEWW) {
    DWORD_PTR count = 0;
    if (::SendMessageTimeoutW(window, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count))
      items = std::to_string(count);
  }
  std::printf("%d %s %ld %ld %ld %ld %d %d %s %s\n", DepthBelow(top, window), Utf8(kind).c_str(),
              area.left, area.top, area.right - area.left, area.bottom - area.top,
              ::IsWindowVisible(window) ? 1 : 0, ::IsWindowEnabled(window) ? 1 : 0, items.c_str(),
              Utf8(WindowText(window)).c_str());
}

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (::GetParent(window) == nullptr && WindowText(window) == search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK PrintChild(HWND window, LPARAM top) {
  PrintWindow(reinterpret_cast<HWND>(top), window);
  return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM) {
  if (!::IsWindowVisible(window)) return TRUE;
  wchar_t kind[128] = {};
  ::GetClassNameW(window, kind, std::size(kind));
  RECT area{};
  ::GetWindowRect(window, &area);
  const bool topmost = (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("%lu %lu %s %ld %ld %ld %ld %d %d %s\n",
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)),
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(::GetWindow(window, GW_OWNER))),
              Utf8(kind).c_str(), area.left, area.top, area.right - area.left,
              area.bottom - area.top, ::IsWindowEnabled(window) ? 1 : 0, topmost ? 1 : 0,
              Utf8(WindowText(window)).c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe TITLE | --top\n");
    return 64;
  }
  if (std::wstring(argv[1]) == L"--top") {
    ::EnumWindows(&PrintTopLevel, 0);
    std::fflush(stdout);
    return 0;
  }
  Search search{argv[1]};
  ::EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  PrintWindow(search.found, search.found);
  ::EnumChildWindows(search.found, &PrintChild, reinterpret_cast<LPARAM>(search.found));
  std::fflush(stdout);
  return 0;
}
