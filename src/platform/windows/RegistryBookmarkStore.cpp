#include "platform/windows/RegistryBookmarkStore.h"

#include "platform/UserBookmarks.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

std::wstring KeyPath(std::string_view title, std::string_view number) {
  std::wstring path;
  for (const std::string& level : BookmarkKeyPath(title, number)) {
    if (!path.empty()) path += L'\\';
    path += WideFromBookText(level);
  }
  return path;
}

const wchar_t kValueName[] = L"bookmark";

}  // namespace

std::string RegistryBookmarkStore::Read(std::string_view title, std::string_view number) const {
  const std::wstring path = KeyPath(title, number);
  DWORD bytes = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), kValueName, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS)
    return {};
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), kValueName, RRF_RT_REG_SZ, nullptr,
                     value.data(), &bytes) != ERROR_SUCCESS)
    return {};
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Utf8FromWide(value);
}

bool RegistryBookmarkStore::Write(std::string_view title, std::string_view number,
                                  std::string_view address) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(title, number).c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::wstring value = WideFromBookText(address);
  const LSTATUS status =
      ::RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

std::unique_ptr<BookmarkStore> OpenUserBookmarkStore() {
  return std::make_unique<RegistryBookmarkStore>();
}

}  // namespace ebook
