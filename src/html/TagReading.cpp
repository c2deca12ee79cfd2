/*
 * Works on offsets into a page the caller holds and keeps no state between calls. Reading a tag
 * leaves its attribute values as raw ranges of the page; turning one into text is a separate call.
 * The decoders return false at a reference they do not know and may leave the output half filled.
 * The scanners return the offset where reading goes on.
 */
#include "html/TagReading.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/AsciiText.h"
#include "common/TextEncoding.h"

namespace ebook::tags {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// UTF-8 with no character the parser would replace: no NUL, no control
// character but the blanks, no noncharacter.
bool IsCleanText(std::string_view page) {
  static constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = true;
    for (int c : {'\t', '\n', '\f', '\r'}) plain[c] = true;
    return plain;
  }();
  for (std::size_t i = 0; i < page.size();) {
    const unsigned char c = static_cast<unsigned char>(page[i]);
    if (c < 0x80) {
      if (!kPlainAscii[c]) return false;
      ++i;
      continue;
    }
    const std::optional<char32_t> cp = NextCodePoint(page, i);
    // The mask catches the last two code points of each plane: 0x1FFFE and 0x1FFFF both give
    // 0xFFFE. Values up to 0x9F are controls.
    if (!cp || *cp <= 0x9F || (*cp >= 0xFDD0 && *cp <= 0xFDEF) || (*cp & 0xFFFE) == 0xFFFE)
      return false;
  }
  return true;
}

namespace {

// A character the text may name by number and mean as itself.
bool IsPlainCodePoint(char32_t cp) {
  // Leaves out 0x80 to 0x9F, most of which HTML reads as windows-1252 characters when given by
  // number, and the surrogates 0xD800 to 0xDFFF, which UTF-8 cannot encode.
  return cp == '\t' || cp == '\n' || (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFDCF) ||
         (cp >= 0xFDF0 && cp <= 0x10FFFD && (cp & 0xFFFE) != 0xFFFE);
}

}  // namespace

bool DecodeText(std::string_view raw, std::string& out) {
  if (raw.find_first_of("&\r") == kNone) {
    out.assign(raw);
    return true;
  }
  out.clear();
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      continue;
    }
    if (c != '&') {
      out += c;
      continue;
    }
    const std::string_view rest = raw.substr(i + 1);
    if (!rest.empty() && rest[0] == '#') {
      const bool hex = rest.size() > 1 && (rest[1] | 0x20) == 'x';
      std::size_t at = hex ? 2 : 1, digits = 0;
      char32_t cp = 0;
      // Stops at eight digits, which fit 32 bits even in hex, so cp cannot overflow; a number that
      // long is refused below, leading zeros or not.
      for (; at < rest.size() && digits < 8; ++at, ++digits) {
        const char d = rest[at];
        const int v = IsDigit(d)                                      ? d - '0'
                      : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                      : -1;
        if (v < 0) break;
        cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(v);
      }
      if (digits == 0) {
        out += c;  // "&#" alone is text
        continue;
      }
      if (digits >= 8 || !IsPlainCodePoint(cp)) return false;
      AppendUtf8(out, cp);
      // `at` counts from the "#", so "&#65;" moves i by 4, onto the ";", and the loop's own step
      // passes it. The ";" may be missing.
      i += at + (at < rest.size() && rest[at] == ';' ? 1 : 0);
      continue;
    }
    if (rest.empty() || !IsLetter(rest[0])) {
      out += c;
      continue;
    }
    // Names that no longer name begins with, each closed by ";".
    static constexpr std::pair<std::string_view, char32_t> kPlain[] = {
        {"amp;", '&'},      {"lt;", '<'},       {"gt;", '>'},       {"quot;", '"'},
        {"apos;", '\''},    {"nbsp;", 0xA0},    {"copy;", 0xA9},    {"reg;", 0xAE},
        {"trade;", 0x2122}, {"mdash;", 0x2014}, {"ndash;", 0x2013}, {"hellip;", 0x2026},
        {"laquo;", 0xAB},   {"raquo;", 0xBB},   {"lsquo;", 0x2018}, {"rsquo;", 0x2019},
        {"ldquo;", 0x201C}, {"rdquo;", 0x201D}, {"bull;", 0x2022},  {"middot;", 0xB7},
        {"para;", 0xB6},    {"sect;", 0xA7},    {"deg;", 0xB0},     {"plusmn;", 0xB1},
        {"times;", 0xD7},   {"divide;", 0xF7},  {"euro;", 0x20AC},  {"pound;", 0xA3}};
    bool known = false;
    for (const auto& [name, cp] : kPlain)
      if (rest.substr(0, name.size()) == name) {
        AppendUtf8(out, cp);
        i += name.size();
        known = true;
        break;
      }
    if (!known) return false;
  }
  return true;
}

bool DecodeValue(std::string_view raw, std::string& out) {
  std::string cleaned;
  // Hides each "&" that is plain text from DecodeText behind a byte it copies unchanged. In
  // "?a=1&b=2" the name "b" runs into "=", so its "&" is hidden; "&amp;" stops at ";" and is still
  // decoded.
  for (std::size_t amp = raw.find('&'); amp != kNone; amp = raw.find('&', amp + 1)) {
    std::size_t end = amp + 1;
    while (end < raw.size() && (IsLetter(raw[end]) || IsDigit(raw[end]))) ++end;
    if (end > amp + 1 && IsLetter(raw[amp + 1]) && end < raw.size() && raw[end] == '=') {
      if (cleaned.empty()) cleaned = std::string(raw);
      // One byte replaces one byte, so offsets in raw stay good for the copy. The value must hold
      // no \x01 of its own, which IsCleanText ensures, or it would turn into "&".
      cleaned[amp] = '\x01';  // kept as "&" below
    }
  }
  if (cleaned.empty()) return DecodeText(raw, out);
  if (!DecodeText(cleaned, out)) return false;
  std::replace(out.begin(), out.end(), '\x01', '&');
  return true;
}

std::size_t ReadTag(std::string_view page, std::size_t at, Tag& tag) {
  const std::size_t nameBegin = at;
  while (at < page.size() && !IsSpace(page[at]) && page[at] != '/' && page[at] != '>') ++at;
  tag.name = AsciiLower(page.substr(nameBegin, at - nameBegin));
  tag.attributes.clear();
  // `end` is not touched here; the caller sets it.
  tag.selfClosing = tag.repeated = false;
  while (at < page.size()) {
    const char c = page[at];
    if (c == '>') return at + 1;
    if (IsSpace(c) || c == '/') {
      // Set again at each blank or slash, so it holds only for a "/" right before ">": "<br/>" has
      // it, "<br/ >" has not.
      tag.selfClosing = c == '/' && at + 1 < page.size() && page[at + 1] == '>';
      ++at;
      continue;
    }
    Attribute a;
    // Takes the first character whatever it is, so a stray "=" begins a name and the loop always
    // moves on.
    const std::size_t attrBegin = at++;
    while (at < page.size() && !IsSpace(page[at]) && page[at] != '/' && page[at] != '>' &&
           page[at] != '=')
      ++at;
    a.name = AsciiLower(page.substr(attrBegin, at - attrBegin));
    std::size_t next = at;
    while (next < page.size() && IsSpace(page[next])) ++next;
    if (next < page.size() && page[next] == '=') {
      at = next + 1;
      while (at < page.size() && IsSpace(page[at])) ++at;
      if (at >= page.size()) return kNone;
      if (page[at] == '"' || page[at] == '\'') {
        const std::size_t close = page.find(page[at], at + 1);
        if (close == kNone) return kNone;
        a.quoted = true;
        a.valueBegin = at + 1;
        a.valueEnd = close;
        at = close + 1;
      } else {
        // An unquoted value keeps its slashes: "<a href=x/>" has the value "x/" and is not
        // self-closing.
        a.valueBegin = at;
        while (at < page.size() && !IsSpace(page[at]) && page[at] != '>') ++at;
        a.valueEnd = at;
      }
    } else {
      a.valueBegin = a.valueEnd = at;
    }
    if (tag.Find(a.name))
      tag.repeated = true;
    else
      tag.attributes.push_back(std::move(a));
  }
  return kNone;
}

std::size_t PastComment(std::string_view page, std::size_t at) {
  if (page.compare(at, 4, "<!--") != 0) {
    const std::size_t close = page.find('>', at + 2);
    return close == kNone ? kNone : close + 1;
  }
  // "<!-->" and "<!--->" are whole comments in HTML; the search below would run past them to a
  // later "-->".
  if (page.compare(at + 4, 1, ">") == 0) return at + 5;
  if (page.compare(at + 4, 2, "->") == 0) return at + 6;
  // Moves on by one, since in "--->" the pair that closes starts at the second dash.
  for (std::size_t dashes = page.find("--", at + 4); dashes != kNone;
       dashes = page.find("--", dashes + 1)) {
    if (page.compare(dashes + 2, 1, ">") == 0) return dashes + 3;
    if (page.compare(dashes + 2, 2, "!>") == 0) return dashes + 4;
  }
  return kNone;
}

std::size_t EndOfText(std::string_view page, std::size_t at, const std::string& name) {
  const std::string close = "</" + name;
  for (std::size_t end = page.find("</", at); end != kNone; end = page.find("</", end + 2)) {
    // No room for the name and a character after it. Later finds are nearer the end still, so the
    // search can stop.
    if (page.size() - end <= close.size()) break;
    if (AsciiLower(page.substr(end, close.size())) != close) continue;
    // The name must end here: "</scripts>" does not close "script".
    const char after = page[end + close.size()];
    if (IsSpace(after) || after == '/' || after == '>') return end;
  }
  return page.size();
}

}  // namespace ebook::tags
