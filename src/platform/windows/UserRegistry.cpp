/*
 * Reads and writes string values under the current user's registry hive, at a key given as a list
 * of levels. Both directions build the path and the value name the same way, so what was written
 * is found again. Data passes as UTF-8 on the way out, while text coming in may also be
 * windows-1252.
 */
#include "platform/UserRegistry.h"

#include <algorithm>

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

std::wstring KeyPath(const std::vector<std::string>& levels) {
  std::wstring path;
  for (const std::string& level : levels) {
    // The separator goes between levels only, so the path never starts with a backslash of its own
    // making.
    if (!path.empty()) path += L'\\';
    path += WideFromBookText(level);
  }
  return path;
}

}  // namespace

std::string ReadUserRegistryString(const std::vector<std::string>& keyLevels,
                                   std::string_view valueName) {
  const std::wstring path = KeyPath(keyLevels);
  const std::wstring name = WideFromUtf8(valueName);
  std::wstring value(64, L'\0');
  // The value may grow between two calls, so the size is asked for again until the data fits.
  for (;;) {
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(),
                                          RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
    if (status == ERROR_MORE_DATA) {  // longer than the room, or grown since asked
      value.resize(std::max<std::size_t>(value.size() * 2, bytes / sizeof(wchar_t) + 1));
      continue;
    }
    // A missing key, a missing value and one of another type all read as empty.
    if (status != ERROR_SUCCESS) return {};
    value.resize(bytes / sizeof(wchar_t));
    break;
  }
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Utf8FromWide(value);
}

bool WriteUserRegistryString(const std::vector<std::string>& keyLevels, std::string_view valueName,
                             std::string_view value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(keyLevels).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::wstring name = WideFromUtf8(valueName);
  const std::wstring wide = WideFromBookText(value);
  // REG_SZ data is counted in bytes with its terminating null: "abc" is stored as (3 + 1) * 2 = 8
  // bytes.
  const LSTATUS status =
      ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace ebook
