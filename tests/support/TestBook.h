#pragma once
// Builds small book images in memory for tests: program bytes holding the
// viewer's marker copy, then entries in the container format.

#include <zlib.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ebook::test {

inline std::string Deflate(std::string_view content, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()),
            level);
  out.resize(size);
  return out;
}

// One entry with the given stored bytes (already compressed or deliberately broken).
inline std::string RawEntry(std::string_view name, std::string_view stored) {
  std::string e = "#1!#";
  e += name;
  e += '\xB6';
  e += stored;
  e += "!2!#";
  e += name;
  return e;
}

inline std::string Entry(std::string_view name, std::string_view content) {
  return RawEntry(name, Deflate(content));
}

// Program bytes of an image of unknown format: the marker copy followed by a zero byte.
inline std::string ProgramBytes() { return std::string("PROGRAM#1!#\0!2!#\0BYTES", 23); }

inline std::string MakeImage(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string image = ProgramBytes();
  for (const auto& [name, content] : entries) image += Entry(name, content);
  return image;
}

}  // namespace ebook::test
