/*
 * Scans CSS from left to right and collects the addresses in url(...) values and quoted @import
 * strings. FindStyleReferences tests each position for either keyword, passes quoted values to
 * TakeQuoted and cuts unquoted ones itself. Both find the end of an address through one shared set
 * of Finders, which remember their last hit. That works because the search starts only move
 * forward, as the scan does.
 */
#include "html/StyleReferences.h"

#include "common/AsciiText.h"

namespace ebook {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// `at` must not exceed text.size(), or the unsigned subtraction wraps; `word` must be lower case,
// since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  return AsciiLower(text.substr(at, word.size())) == word;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// The next position of any of a set of characters, for searches whose start
// only moves forward: every byte is looked at once.
class ForwardFinder {
 public:
  ForwardFinder(std::string_view text, std::string_view chars) : text_(text), chars_(chars) {}
  std::size_t Next(std::size_t from) {
    // A hit at or beyond `from` is still the nearest one, and npos is final, so many unclosed
    // "url(" search the tail only once.
    if (!searched_ || (found_ != std::string_view::npos && found_ < from)) {
      found_ = text_.find_first_of(chars_, from);
      searched_ = true;
    }
    return found_;  // npos: none after an earlier start, so none after this one
  }

 private:
  std::string_view text_, chars_;
  std::size_t found_ = std::string_view::npos;
  bool searched_ = false;
};

struct Finders {
  explicit Finders(std::string_view text)
      : doubleQuote(text, "\""), singleQuote(text, "'"), closing(text, ")") {}
  ForwardFinder doubleQuote, singleQuote, closing;
};

void TakeQuoted(std::string_view text, std::size_t at, Finders& finders,
                std::vector<StyleReference>& out) {
  const char quote = text[at];
  const auto end = (quote == '"' ? finders.doubleQuote : finders.singleQuote).Next(at + 1);
  // An unclosed or empty string adds nothing. In `url("a.css")` the quotes are at 4 and 10, which
  // gives offset 5.
  if (end != std::string_view::npos && end > at + 1)
    out.push_back({at + 1, std::string(text.substr(at + 1, end - at - 1))});
}

}  // namespace

std::vector<StyleReference> FindStyleReferences(std::string_view text) {
  std::vector<StyleReference> out;
  Finders finders(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] | 0x20;
    if (c == 'u' && StartsWithNoCase(text, i, "url(")) {
      const std::size_t at = SkipSpace(text, i + 4);
      if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        TakeQuoted(text, at, finders, out);
        continue;
      }
      const auto end = finders.closing.Next(at);
      if (end == std::string_view::npos) continue;
      std::string_view v = text.substr(at, end - at);
      while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
      if (!v.empty()) out.push_back({at, std::string(v)});
    } else if (text[i] == '@' && StartsWithNoCase(text, i, "@import")) {
      const std::size_t at = SkipSpace(text, i + 7);
      // "@import url(...)" adds nothing here; the loop reaches its "url(" later and records it
      // once.
      if (at < text.size() && (text[at] == '"' || text[at] == '\''))
        TakeQuoted(text, at, finders, out);
    }
  }
  return out;
}

}  // namespace ebook
