/*
 * Parses the whole text once, in the constructor, into sections of key and value lines, and
 * answers lookups from that copy. Repeated sections and keys are all kept in text order; Find
 * settles which one counts by searching backwards. The typed reads build on each other: ReadBool
 * uses ReadInteger, which passes what Find returns through ParseInteger.
 */
#include "settings/IniText.h"

#include <algorithm>

#include "common/AsciiText.h"

namespace ebook {
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t hexPrefix = 0;
  if (text.starts_with('$')) {
    hexPrefix = 1;
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    hexPrefix = 2;
  }
  if (hexPrefix != 0) {
    const std::string_view digits = text.substr(hexPrefix);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
      const int d = HexDigitValue(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
      // Checked after each digit, so the value never exceeds 32 bits before the next step and the
      // 64-bit arithmetic cannot wrap, however long the text is.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // The upper half of the range becomes negative: $80000000 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches both an empty text and a sign standing alone.
  if (text.empty()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

IniText::IniText(std::string_view text) {
  // Without a NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  text = TrimControl(text);
  while (!text.empty()) {
    std::string_view line;
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      line = text;
      text = {};
    } else {
      line = text.substr(0, lf);
      text.remove_prefix(lf + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
    }
    // The cut comes before the trim, so leading blanks use up part of the limit, and a header
    // whose ']' lies beyond it becomes an ordinary line.
    line = TrimControl(line.substr(0, kMaxSettingsLine));
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back(Section{std::string(TrimControl(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    if (sections_.empty()) continue;
    Line entry;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) {
      entry.hasKey = true;
      entry.key = TrimControl(line.substr(0, eq));
      entry.value = TrimControl(line.substr(eq + 1));
    }
    sections_.back().lines.push_back(std::move(entry));
  }
}

std::optional<std::string_view> IniText::Find(std::string_view section,
                                              std::string_view key) const {
  // The search stops at the last section of that name even if the key is missing there: after "[a]
  // x=1" and a second "[a] y=2", x is not found.
  const auto sec = std::find_if(sections_.rbegin(), sections_.rend(), [&](const Section& s) {
    return EqualsIgnoringAsciiCase(s.name, section);
  });
  if (sec == sections_.rend()) return std::nullopt;
  const auto line = std::find_if(sec->lines.rbegin(), sec->lines.rend(), [&](const Line& l) {
    // A line without '=' has an empty key, so hasKey keeps it from matching a lookup for an empty
    // name.
    return l.hasKey && EqualsIgnoringAsciiCase(l.key, key);
  });
  if (line == sec->lines.rend()) return std::nullopt;
  // The view points into sections_ and is valid only as long as this object lives unchanged.
  return std::string_view(line->value);
}

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return std::string(Find(section, key).value_or(fallback));
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const auto value = Find(section, key);
  if (!value) return fallback;
  return ParseInteger(*value).value_or(fallback);
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace ebook
