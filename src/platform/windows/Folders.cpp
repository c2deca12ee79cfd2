#include "platform/Folders.h"

#include <cstdlib>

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

fs::path UserConfigFolder() {
  for (const wchar_t* name : {L"APPDATA", L"USERPROFILE"}) {
    const wchar_t* value = ::_wgetenv(name);
    if (value && *value) return fs::path(value);
  }
  return fs::path(L"C:\\nonexistent");
}

bool CreatePrivateFolder(const fs::path& path, std::error_code& error) {
  // The user's temporary folder is the user's own; a new folder in it
  // inherits that protection.
  if (::CreateDirectoryW(path.c_str(), nullptr)) {
    error.clear();
    return true;
  }
  error = LastError();
  return false;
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
  if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' &&
      stem[3] <= '9')
    return false;
  return true;
}

std::string VolumeOf(const fs::path& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return {};
  return Utf8Of(whole.root_name());  // "C:", or "\\server\share"
}

std::string SystemFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? Utf8FromWide({buffer, n}) : std::string();
}

}  // namespace ebook
