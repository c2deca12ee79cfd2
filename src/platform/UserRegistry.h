#pragma once
// The current user's part of the registry, on Windows only, where books made
// for Windows have always kept their bookmarks. Key levels and values are a
// book's text (UTF-8 when valid, else windows-1252) and are stored as
// Unicode, as the system's own "A" functions would on a Western code page,
// so values that an earlier viewer saved are found and kept.

#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// The string value `valueName` of the key HKEY_CURRENT_USER\<levels joined
// by "\">, in UTF-8; "" when the key or the value is missing.
std::string ReadUserRegistryString(const std::vector<std::string>& keyLevels,
                                   std::string_view valueName);

// Sets the value (REG_SZ), creating the key when missing. False when the
// registry could not be written.
bool WriteUserRegistryString(const std::vector<std::string>& keyLevels, std::string_view valueName,
                             std::string_view value);

}  // namespace ebook
