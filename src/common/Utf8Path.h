#pragma once
// Paths and UTF-8 text. Inside the program every file name is UTF-8; a
// std::filesystem::path made from a narrow string reads it in the system's
// code page on Windows, so paths are made and spelled through these two.

#include <filesystem>
#include <string>
#include <string_view>

namespace ebook {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// With "/" between the levels on every system.
inline std::string GenericUtf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace ebook
