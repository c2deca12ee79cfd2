#include "delivery/ContentRules.h"

namespace ebook {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The characters an expression gives a meaning of its own.
bool IsSyntaxCharacter(char c) {
  return std::string_view("\\^$.*+?()[]{}|").find(c) != std::string_view::npos;
}

// `text` as a JSON string's contents.
std::string JsonEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string ContentRulePrefixPattern(std::string_view prefix) {
  std::string out = "^";
  for (const char c : prefix) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
      continue;
    }
    if (IsSyntaxCharacter(c)) out += '\\';
    out += c;
  }
  return out;
}

std::string FileConfinementRules(std::string_view allowedPrefix) {
  std::string rules = R"([{"trigger":{"url-filter":"^file:"},"action":{"type":"block"}})";
  // The document of the view itself: which ones a view shows is the
  // navigation rule's to decide (the viewer's own addresses and history).
  rules += R"(,{"trigger":{"url-filter":"^file:","resource-type":["document"],)"
           R"("load-context":["top-frame"]},"action":{"type":"ignore-previous-rules"}})";
  if (!allowedPrefix.empty()) {
    // Letter case counts: on this system another spelling is another folder.
    rules += R"(,{"trigger":{"url-filter":")" +
             JsonEscaped(ContentRulePrefixPattern(allowedPrefix)) +
             R"(","url-filter-is-case-sensitive":true},"action":{"type":"ignore-previous-rules"}})";
    // The engine's file loader decodes an escaped "/" in the path, so
    // "<folder>/..%2F..%2Fhome/x" would climb out of the folder that its
    // address is below; the address parser leaves the escape alone, and no
    // file of the folder has a "/" in its name.
    rules += R"(,{"trigger":{"url-filter":"^file:.*%2f"},"action":{"type":"block"}})";
  }
  return rules + "]";
}

}  // namespace ebook
