/*
 * Picks a content type in two stages. The name's extension is looked up in a table, and only when
 * that gives the fallback are the first 1024 bytes tested: signatures, WebP and BMP headers, HTML
 * and SVG tags, then plain text. The plain text test comes last because it would also accept HTML
 * and SVG. The returned views point at string literals, so they outlive the arguments.
 */
#include "delivery/PageMime.h"

#include <array>
#include <utility>

#include "common/AsciiText.h"
#include "container/BookImage.h"

namespace ebook {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kTypes{{
    {"htm", "text/html"},
    {"html", "text/html"},
    {"shtml", "text/html"},
    {"shtm", "text/html"},
    {"xht", "application/xhtml+xml"},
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

// Also the signal for an unknown extension: MimeTypeForContent compares with it to decide whether
// to look at the bytes.
constexpr std::string_view kFallback = "application/octet-stream";

// Pictures by their signatures.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSignatures{{
    {"\x89PNG\r\n\x1a\n", "image/png"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {std::string_view("\0\0\1\0", 4), "image/x-icon"},
    {"%PDF-", "application/pdf"},
}};

// Tags that make a text HTML, looked for near its start in any letter case.
constexpr std::array<std::string_view, 16> kHtmlMarks{
    "<!doctype html", "<html", "<head", "<body", "<title", "<script", "<style", "<meta",
    "<table",         "<div",  "<p>",   "<p ",   "<a ",    "<br",     "<font",  "<h1"};

// How much of the content the guess looks at.
constexpr std::size_t kSniffLength = 1024;

// Bytes from 0x80 up pass, so windows-1252 and UTF-8 text both count. Without the cast they would
// be negative where char is signed, and fail the test.
bool LooksLikeText(std::string_view head) {
  for (char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
  }
  return true;
}

}  // namespace

std::string_view MimeTypeForName(std::string_view name) {
  name = name.substr(0, name.find_first_of("?#"));
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // Searched only after the last slash, so "v1.2/readme" has no extension and gets the fallback.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kFallback;
  const std::string ext = AsciiLower(name.substr(dot + 1));
  for (const auto& [known, type] : kTypes)
    if (ext == known) return type;
  return kFallback;
}

}  // namespace ebook

namespace ebook {

std::string_view MimeTypeForContent(std::string_view name, std::string_view bytes) {
  const std::string_view byName = MimeTypeForName(name);
  if (byName != kFallback) return byName;
  const std::string_view head = bytes.substr(0, kSniffLength);
  for (const auto& [signature, type] : kSignatures)
    if (head.starts_with(signature)) return type;
  // "WEBP" stands at offsets 8 to 11, hence the 12 bytes. "RIFF" alone is not enough, since WAV
  // files begin with it too.
  if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP")
    return "image/webp";
  // "BM", the file size, then four reserved zero bytes.
  if (head.starts_with("BM") && head.size() >= 14 &&
      head.substr(6, 4) == std::string_view("\0\0\0\0", 4))
    return "image/bmp";
  std::string_view text = head;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string lower = AsciiLower(text);
  // HTML marks are tried before "<svg", so a page with an inline drawing stays HTML if one of its
  // marks lies within the bytes examined.
  for (std::string_view mark : kHtmlMarks)
    if (lower.find(mark) != std::string::npos) return "text/html";
  if (lower.find("<svg") != std::string::npos) return "image/svg+xml";
  // An empty entry shows as an empty page, as a missing one does.
  if (LooksLikeText(text)) return "text/plain";
  return kFallback;
}

}  // namespace ebook
