#include "platform/Folders.h"

#include <cstdlib>

// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include "common/Utf8Path.h"
#include "platform/windows/WindowsText.h"

namespace ebook {

namespace fs = std::filesystem;

std::string TemporaryFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  std::string path = n > 0 && n <= MAX_PATH + 1 ? Utf8FromWide({buffer, n}) : "C:\\Windows\\Temp";
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  return path;
}

void SettleTemporaryFolder() {}

fs::path UserConfigFolder() {
  for (const wchar_t* name : {L"APPDATA", L"USERPROFILE"}) {
    const wchar_t* value = ::_wgetenv(name);
    if (value && *value) return fs::path(value);
  }
  return fs::path(L"C:\\nonexistent");
}

namespace {

// The running user's security identifier as text ("S-1-5-21-..."), "" when
// it cannot be told.
std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::wstring text;
  std::string buffer(size, '\0');
  LPWSTR sid = nullptr;
  if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    text = sid;
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return text;
}

}  // namespace

bool CreatePrivateFolder(const fs::path& path, std::error_code& error) {
  // Its own access list, inheriting nothing: full access for the user and
  // the system, none for anyone else, whatever folder it is made in.
  const std::wstring user = UserSid();
  if (user.empty()) {
    error = std::make_error_code(std::errc::permission_denied);
    return false;
  }
  const std::wstring rules = L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FA;;;SY)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    error = LastError();
    return false;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const bool made = ::CreateDirectoryW(path.c_str(), &attributes) != 0;
  error = made ? std::error_code() : LastError();
  ::LocalFree(descriptor);
  return made;
}

bool CreateAlias(const fs::path&, const fs::path&) { return false; }

bool FileNamesAreCaseSensitive() { return false; }

bool FileNamesAreBytes() { return false; }

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  // Device names stay devices whatever extension follows them.
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices)
    if (stem == device) return false;
  if (stem.starts_with("COM") || stem.starts_with("LPT")) {
    // A digit, or a superscript one, two or three in UTF-8 or windows-1252.
    const std::string_view number = std::string_view(stem).substr(3);
    for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9",
                              "\xC2\xB2", "\xC2\xB3", "\xB9", "\xB2", "\xB3"})
      if (number == digit) return false;
  }
  return true;
}

std::string VolumeOf(const fs::path& path) {
  // "C:\", "\\server\share\" or a folder a volume is mounted on.
  wchar_t volume[MAX_PATH + 1] = {};
  if (!::GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1)) {
    // A drive that is not there (yet): its letter.
    std::error_code ec;
    const fs::path whole = fs::absolute(path, ec);
    return ec ? std::string() : Utf8Of(whole.root_name());
  }
  std::wstring text = volume;
  while (!text.empty() && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  return Utf8FromWide(text);
}

std::string SystemFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? Utf8FromWide({buffer, n}) : std::string();
}

}  // namespace ebook
