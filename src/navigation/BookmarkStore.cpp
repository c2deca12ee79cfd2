/*
 * Turns a book's title and number into a key path and keeps named values under such paths in
 * memory. BookmarkKeyPath supplies the levels for both uses: BookmarkGroupPath escapes them and
 * joins them with "/", while MemoryBookmarkStore takes them unescaped, followed by the value's
 * name, as its map key.
 */
#include "navigation/BookmarkStore.h"

namespace ebook {
namespace {

// "%" is not in the set, so a literal one cannot be mistaken for an escape, nor is "/", which
// would split a level in two.
bool KeptVerbatim(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view(" -_.,()+!~").find(c) != std::string_view::npos;
}

void AppendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so that bytes from 0x80 up cannot give a negative index into kHex; 0xE9 becomes
  // "%E9".
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::vector<std::string> BookmarkKeyPath(std::string_view title, std::string_view number) {
  std::vector<std::string> path{"Software", "ORVELA eBook"};
  // Joined before splitting, so title "A\B" with number "7" ends in the levels "A" and "B7".
  const std::string name = std::string(title) + std::string(number);
  std::string_view rest = name;
  while (!rest.empty()) {
    const std::size_t sep = rest.find('\\');
    const std::string_view piece = rest.substr(0, sep);
    if (!piece.empty()) path.emplace_back(piece);
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return path;
}

std::string EscapeStoreName(std::string_view name) {
  const bool onlyDots = !name.empty() && name.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == name.size());
    // Escaping the first dot is enough to make ".." an ordinary name, "%2E.".
    if (!KeptVerbatim(c) || edgeBlank || (onlyDots && i == 0)) {
      AppendEscaped(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

std::string BookmarkGroupPath(std::string_view title, std::string_view number) {
  std::string group;
  for (const std::string& level : BookmarkKeyPath(title, number)) {
    group += '/';
    group += EscapeStoreName(level);
  }
  return group;
}

std::string MemoryBookmarkStore::ReadValue(std::string_view title, std::string_view number,
                                           std::string_view name) const {
  std::vector<std::string> key = BookmarkKeyPath(title, number);
  key.emplace_back(name);
  const auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool MemoryBookmarkStore::WriteValues(std::string_view title, std::string_view number,
                                      const StoreValues& values) {
  for (const auto& [name, value] : values) {
    std::vector<std::string> key = BookmarkKeyPath(title, number);
    key.push_back(name);
    // A name repeated in `values` keeps its last value.
    values_[key] = value;
  }
  return true;
}

}  // namespace ebook
