#include "search/ContextLine.h"

#include <algorithm>
#include <string_view>

namespace ebook {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset `count` characters before `at`, or 0.
std::size_t CharactersBack(std::string_view text, std::size_t at, std::size_t count) {
  for (; at > 0 && count > 0; --count) {
    --at;
    while (at > 0 && Continues(text[at])) --at;
  }
  return at;
}

// The byte offset `count` characters after `at`, or the end.
std::size_t CharactersOn(std::string_view text, std::size_t at, std::size_t count) {
  for (; at < text.size() && count > 0; --count) {
    ++at;
    while (at < text.size() && Continues(text[at])) ++at;
  }
  return at;
}

}  // namespace

std::string ContextLine(const MatchContext& context, std::size_t before, std::size_t chars) {
  const std::string_view text = context.text;
  const std::size_t match = std::min(context.matchBegin, text.size());
  std::size_t begin = CharactersBack(text, match, before);
  // From the first whole word after the cut, where one starts before the match.
  if (begin > 0 && text[begin - 1] != ' ') {
    const std::size_t blank = text.find(' ', begin);
    if (blank < match) begin = blank + 1;
  }
  const bool cutBefore = begin > 0;
  const std::size_t room = std::max<std::size_t>(chars, 3) - (cutBefore ? 1 : 0);
  std::size_t end = CharactersOn(text, begin, room);
  const bool cutAfter = end < text.size();
  if (cutAfter) {
    end = CharactersOn(text, begin, room - 1);  // and the mark
    const std::size_t blank = text.rfind(' ', end);
    if (blank != std::string_view::npos && blank > match && blank >= begin) end = blank;
  }
  std::string line;
  if (cutBefore) line += kEllipsis;
  line += text.substr(begin, end - begin);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (cutAfter) line += kEllipsis;
  return line;
}

}  // namespace ebook
