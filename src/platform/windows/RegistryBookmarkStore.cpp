/*
 * Keeps a book's bookmark as a string value under the current user's registry hive. Title and
 * number are turned into one key path that Read and Write share, so a bookmark is found again
 * under the same pair. Read gives back UTF-8, and an empty string when the value is missing or is
 * not a REG_SZ; Write creates the key if need be and reports whether the value was stored.
 */
#include "platform/windows/RegistryBookmarkStore.h"

#include <algorithm>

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
  std::wstring value(64, L'\0');
  for (;;) {
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), kValueName,
                                          RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
    if (status == ERROR_MORE_DATA) {  // longer than the room, or grown since asked
      // Grows to the larger of double the room and the size reported: with 64 characters of room
      // and 402 bytes reported, to max(128, 202) = 202.
      value.resize(std::max<std::size_t>(value.size() * 2, bytes / sizeof(wchar_t) + 1));
      continue;
    }
    if (status != ERROR_SUCCESS) return {};
    // The count is in bytes and takes in the terminating null, which the loop below strips.
    value.resize(bytes / sizeof(wchar_t));
    break;
  }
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
