/*
 * Reads and sets single values in INI text by treating it as a list of lines with known byte
 * offsets. SplitIni classifies the lines and unescapes their names and values, and FindInGroup
 * picks the wanted entry and header. ReadIniValue then returns the value, while WriteIniValue
 * splices a new line between untouched slices of the text. The escaping functions must stay the
 * inverse of the parsing ones, or a saved value would read back differently.
 */
#include "navigation/BookmarkIni.h"

#include <vector>

namespace ebook {

namespace {

// "\r" counts as a blank so that Trim takes it off lines ending in "\r\n".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutLeadingSlash(std::string_view group) {
  while (!group.empty() && group.front() == '/') group.remove_prefix(1);
  return group;
}

// One line of the file: where it lies, and what it says.
struct IniLine {
  std::size_t begin = 0;
  std::size_t end = 0;  // before its "\n"
  enum class Kind { kOther, kGroup, kEntry } kind = Kind::kOther;
  std::string name;   // the group's or the key's, unescaped
  std::string value;  // an entry's, unescaped
};

// "[group]": backslashes escape the next character. Anything else after the
// "]" is ignored, as wxFileConfig did.
bool ParseGroup(std::string_view line, std::string& name) {
  if (line.empty() || line.front() != '[') return false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      name += line[++i];
    } else if (line[i] == ']') {
      return true;
    } else {
      name += line[i];
    }
  }
  // An unclosed "[abc" is no group; the characters already added to `name` are left for the caller
  // to clear.
  return false;
}

std::string UnescapeValue(std::string_view raw) {
  std::string out;
  // The size check keeps a lone quote from counting as both ends.
  const bool quoted = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
  if (quoted) raw = raw.substr(1, raw.size() - 2);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (raw[i] != '\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    const char next = raw[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
  }
  return out;
}

bool ParseEntry(std::string_view line, std::string& key, std::string& value) {
  if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[')
    return false;
  std::size_t eq = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      key += line[++i];
    } else if (line[i] == '=') {
      // The position in the raw line is needed, since unescaping makes the key shorter: `a\=b=c`
      // has the key "a=b" but its separator at 4.
      eq = i;
      break;
    } else {
      key += line[i];
    }
  }
  if (eq == std::string_view::npos) return false;
  key = std::string(Trim(key));
  value = UnescapeValue(Trim(line.substr(eq + 1)));
  return true;
}

std::vector<IniLine> SplitIni(std::string_view text) {
  std::vector<IniLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    IniLine line;
    // The offsets span the untrimmed line, because WriteIniValue copies the text around them:
    // "a=1\r\n" gives 0 and 4, with the "\r" inside.
    line.begin = begin;
    line.end = end;
    const std::string_view content = Trim(text.substr(begin, end - begin));
    if (ParseGroup(content, line.name)) {
      line.kind = IniLine::Kind::kGroup;
    } else {
      line.name.clear();
      if (ParseEntry(content, line.name, line.value)) line.kind = IniLine::Kind::kEntry;
    }
    lines.push_back(std::move(line));
    begin = end + 1;
  }
  return lines;
}

// Escapes as wxFileConfig did, so the file reads the same either way.
std::string EscapeGroup(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // "/" is plain so that a path keeps its separators, while "]" and "=" get a backslash because
    // they would end a group or a key early. The bytes of non-ASCII UTF-8 characters pass
    // unchanged.
    const bool plain = byte >= 127 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') ||
                       std::string_view("@_/-!.*%()").find(c) != std::string_view::npos;
    if (!plain) out += '\\';
    out += c;
  }
  return out;
}

std::string EscapeValue(std::string_view value) {
  // Without quotes, reading would trim blanks at the ends or strip the value's own pair of quotes.
  // Inner quotes need no escape, as only the outer pair is removed: `"hi"` is written as `""hi""`.
  const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                        value.front() == '"' || value.back() == '"');
  std::string out = quote ? "\"" : "";
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  if (quote) out += '"';
  return out;
}

// The line ReadIniValue reads and the header of the group's last section, as
// indexes into `lines` (npos when missing).
void FindInGroup(const std::vector<IniLine>& lines, std::string_view group, std::string_view key,
                 std::size_t& entry, std::size_t& header) {
  entry = header = std::string::npos;
  group = WithoutLeadingSlash(group);
  // Lines before the first header belong to the empty group.
  bool inGroup = group.empty();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == IniLine::Kind::kGroup) {
      inGroup = WithoutLeadingSlash(line.name) == group;
      if (inGroup) header = i;
    } else if (inGroup && line.kind == IniLine::Kind::kEntry && line.name == key) {
      // The search goes on after a match, so the last entry wins, even across repeated sections of
      // the group.
      entry = i;
    }
  }
}

}  // namespace

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view group,
                                        std::string_view key) {
  const std::vector<IniLine> lines = SplitIni(text);
  std::size_t entry = 0, header = 0;
  FindInGroup(lines, group, key, entry, header);
  // Only a missing line gives nullopt; "key=" with nothing after it gives an empty string.
  if (entry == std::string::npos) return std::nullopt;
  return lines[entry].value;
}

std::string WriteIniValue(std::string_view text, std::string_view group, std::string_view key,
                          std::string_view value) {
  const std::vector<IniLine> lines = SplitIni(text);
  std::size_t entry = 0, header = 0;
  FindInGroup(lines, group, key, entry, header);
  const std::string line = EscapeGroup(key) + "=" + EscapeValue(value);
  std::string out;
  if (entry != std::string::npos) {
    // Replaced in place; a "\r" ending the old line stays.
    const IniLine& old = lines[entry];
    const bool crlf = old.end > old.begin && text[old.end - 1] == '\r';
    out.append(text.substr(0, old.begin));
    out += line;
    if (crlf) out += '\r';
    out.append(text.substr(old.end));
    return out;
  }
  if (header != std::string::npos) {
    const IniLine& at = lines[header];
    // The new line goes directly below the header, above older entries: adding b=2 to "[g]\na=1\n"
    // gives "[g]\nb=2\na=1\n".
    out.append(text.substr(0, at.end));
    out += '\n';
    out += line;
    out.append(text.substr(at.end));
    // The header ended the text without a "\n", so nothing copied after the new line would end it.
    if (at.end == text.size()) out += '\n';
    return out;
  }
  out.assign(text);
  // The new header must start a line of its own, or it would become part of an unfinished last
  // line.
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += "[" + EscapeGroup(WithoutLeadingSlash(group)) + "]\n" + line + "\n";
  return out;
}

}  // namespace ebook
