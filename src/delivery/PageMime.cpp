#include "delivery/PageMime.h"

#include <array>
#include <utility>

#include "common/AsciiText.h"
#include "container/BookImage.h"

namespace ebook {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kTypes{{
    {"htm", "text/html"},
    {"html", "text/html"},
    {"txt", "text/plain"},
    {"css", "text/css"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"xml", "application/xml"},
    {"xhtml", "application/xhtml+xml"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"pdf", "application/pdf"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"swf", "application/x-shockwave-flash"},
}};

constexpr std::string_view kFallback = "application/octet-stream";

}  // namespace

std::string_view MimeTypeForName(std::string_view name) {
  name = name.substr(0, name.find_first_of("?#"));
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kFallback;
  const std::string ext = AsciiLower(name.substr(dot + 1));
  for (const auto& [known, type] : kTypes)
    if (ext == known) return type;
  return kFallback;
}

}  // namespace ebook
