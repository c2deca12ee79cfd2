/*
 * Converts text between byte strings and the UTF-16 that Windows uses, and maps Windows error
 * numbers to portable codes. Each conversion calls the system twice, first to measure and then to
 * fill a string of that size. Empty input and a failed conversion both give an empty string, and
 * WideFromBookText relies on this to tell when text is not valid UTF-8.
 */
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text) {
  // The system call treats a length of zero as an error, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), n);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return Widen(CP_UTF8, 0, text); }

std::wstring WideFromBookText(std::string_view text) {
  if (text.empty()) return {};
  // The flag makes the call fail on an invalid sequence instead of replacing it, which is what
  // starts the fallback: a lone byte E9 fails here and becomes U+00E9 through windows-1252, while
  // C3 A9 gives the same character directly.
  std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  return wide.empty() ? Widen(1252, 0, text) : wide;
}

std::string BookTextFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  BOOL lossy = FALSE;
  // Without the no-best-fit flag a character with no place in windows-1252 could turn into a
  // lookalike without setting lossy. The measuring call already sets it, so the choice is made
  // before anything is written.
  const int n = ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0,
                                      nullptr, &lossy);
  if (n <= 0 || lossy) return Utf8FromWide(text);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), size, out.data(), n, nullptr,
                        nullptr);
  return out;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::error_code ErrorFromWindows(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    // A file held open or locked by another handle counts as busy, not as denied.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return std::make_error_code(std::errc::not_enough_memory);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::invalid_argument);
    case ERROR_DIR_NOT_EMPTY:
      return std::make_error_code(std::errc::directory_not_empty);
    // Numbers not listed above come out as a plain input/output error, so the original number is
    // lost to the caller.
    default:
      return std::make_error_code(std::errc::io_error);
  }
}

}  // namespace ebook
