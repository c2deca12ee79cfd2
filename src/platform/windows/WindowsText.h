#pragma once
// Between the program's UTF-8 and the wide strings of the Windows API, and
// Windows error numbers as the portable error codes the core reports.

#include <windows.h>

#include <string>
#include <string_view>
#include <system_error>

namespace ebook {

// `text` read as UTF-8 (an invalid sequence becomes U+FFFD).
std::wstring WideFromUtf8(std::string_view text);

// `text` read as a book's text: valid UTF-8 stays UTF-8, anything else is
// windows-1252, the code page books made for Windows were written in.
std::wstring WideFromBookText(std::string_view text);

std::string Utf8FromWide(std::wstring_view text);

// The reverse of WideFromBookText: windows-1252 when every character has a
// place there, UTF-8 otherwise.
std::string BookTextFromWide(std::wstring_view text);

// The generic error (ENOENT, EACCES, EEXIST, ...) nearest to a Windows error
// number, so that messages read the same on every system.
std::error_code ErrorFromWindows(DWORD error);

// The last Windows error as such a code.
inline std::error_code LastError() { return ErrorFromWindows(::GetLastError()); }

}  // namespace ebook
