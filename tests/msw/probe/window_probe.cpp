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
//   window_probe --accessible TITLE
//
// prints instead, for the same windows, what a screen reader reads of each
// (its client area's accessible object):
//
//   DEPTH ROLE VISIBLE ENABLED NAME
//
// ROLE is the object's role number (43 a push button, 30 a link, -1 when the
// window has no object); VISIBLE and ENABLED are 0 when the object reads as
// invisible or unavailable.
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
#include <oleacc.h>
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

void PrintAccessible(HWND top, HWND window) {
  IAccessible* object = nullptr;
  long role = -1;
  long state = 0;
  std::wstring name;
  if (SUCCEEDED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&object))) &&
      object) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT value;
    ::VariantInit(&value);
    if (SUCCEEDED(object->get_accRole(self, &value)) && value.vt == VT_I4) role = value.lVal;
    ::VariantClear(&value);
    if (SUCCEEDED(object->get_accState(self, &value)) && value.vt == VT_I4) state = value.lVal;
    ::VariantClear(&value);
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text)) && text) {
      name = text;
      ::SysFreeString(text);
    }
    object->Release();
  }
  std::printf("%d %ld %d %d %s\n", DepthBelow(top, window), role,
              (state & STATE_SYSTEM_INVISIBLE) ? 0 : 1, (state & STATE_SYSTEM_UNAVAILABLE) ? 0 : 1,
              Utf8(name).c_str());
}

bool g_accessible = false;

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
  if (g_accessible)
    PrintAccessible(reinterpret_cast<HWND>(top), window);
  else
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
  if (argc == 2 && std::wstring(argv[1]) == L"--top") {
    ::EnumWindows(&PrintTopLevel, 0);
    std::fflush(stdout);
    return 0;
  }
  g_accessible = argc == 3 && std::wstring(argv[1]) == L"--accessible";
  if (argc != 2 && !g_accessible) {
    std::fprintf(stderr, "usage: window_probe [--accessible] TITLE | --top\n");
    return 64;
  }
  Search search{argv[argc - 1]};
  ::EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  if (g_accessible) {
    ::CoInitialize(nullptr);
    PrintAccessible(search.found, search.found);
  } else {
    PrintWindow(search.found, search.found);
  }
  ::EnumChildWindows(search.found, &PrintChild, reinterpret_cast<LPARAM>(search.found));
  std::fflush(stdout);
  return 0;
}
