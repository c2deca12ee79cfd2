#include "html/PageCuts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>

#include "common/AsciiText.h"
#include "html/TagReading.h"

namespace ebook {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Where the markup after `at` leaves a tag's attributes: just past its ">",
// or kNone when the page ends first. Quotes open a value only after "=", as
// HTML reads them. `selfClosing` tells whether the tag ended with "/>".
std::size_t PastTag(std::string_view page, std::size_t at, bool& selfClosing) {
  selfClosing = false;
  while (at < page.size() && !IsSpace(page[at]) && page[at] != '/' && page[at] != '>') ++at;
  while (at < page.size()) {
    const char c = page[at];
    if (c == '>') return at + 1;
    if (IsSpace(c) || c == '/') {
      selfClosing = c == '/' && at + 1 < page.size() && page[at + 1] == '>';
      ++at;
      continue;
    }
    // An attribute's name (a first "=" belongs to it), then maybe its value.
    ++at;
    while (at < page.size() && !IsSpace(page[at]) && page[at] != '/' && page[at] != '>' &&
           page[at] != '=')
      ++at;
    std::size_t next = at;
    while (next < page.size() && IsSpace(page[next])) ++next;
    if (next >= page.size() || page[next] != '=') continue;
    at = next + 1;
    while (at < page.size() && IsSpace(page[at])) ++at;
    if (at >= page.size()) return kNone;
    if (page[at] == '"' || page[at] == '\'') {
      const std::size_t close = page.find(page[at], at + 1);
      if (close == kNone) return kNone;
      at = close + 1;
    } else {
      while (at < page.size() && !IsSpace(page[at]) && page[at] != '>') ++at;
    }
  }
  return kNone;
}

// Where the text of a raw-text element named `name` (lower case) that starts
// at `at` ends: the "</" of its end tag, or kNone when none follows or when
// a script's text may hide its end (a "<script" after a "<!--").
std::size_t EndOfRawText(std::string_view page, std::size_t at, const std::string& name) {
  const std::string close = "</" + name;
  for (std::size_t end = page.find("</", at); end != kNone; end = page.find("</", end + 2)) {
    if (page.size() - end < close.size() + 1) return kNone;
    if (AsciiLower(page.substr(end, close.size())) != close) continue;
    const char after = page[end + close.size()];
    if (!IsSpace(after) && after != '/' && after != '>') continue;
    if (name == "script") {
      const std::string text = AsciiLower(page.substr(at, end - at));
      const std::size_t open = text.find("<!--");
      if (open != std::string::npos && text.find("<script", open) != std::string::npos)
        return kNone;
    }
    return end;
  }
  return kNone;
}

// Elements a cut may not fall inside; the last four only when lists are
// kept whole.
constexpr std::array<std::string_view, 10> kHolders = {
    "table", "select", "template", "frameset", "svg", "math", "ul", "ol", "dl", "menu"};
constexpr int kFirstList = 6;
constexpr std::array<std::string_view, 8> kRawText = {"script", "style",  "title",   "textarea",
                                                      "xmp",    "iframe", "noembed", "noframes"};

// The body's own blocks: a piece that starts with one reads it as the whole
// page does (unlike <body>, <frameset> or <frame>, which a piece would read
// as the start of its page).
constexpr std::array<std::string_view, 16> kCutBefore = {
    "p",   "div", "h1", "h2", "h3", "h4",      "h5",         "h6",
    "pre", "ul",  "ol", "dl", "hr", "section", "blockquote", "table"};

template <std::size_t N>
int IndexIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::vector<std::size_t> SafeCuts(std::string_view page, std::size_t pieceBytes, bool keepLists) {
  std::vector<std::size_t> cuts;
  std::array<std::size_t, kHolders.size()> open{};  // unclosed holders by kind
  std::size_t held = 0;                             // their sum
  std::size_t nextCut = pieceBytes;
  for (std::size_t at = page.find('<'); at != kNone && at + 2 < page.size();
       at = at == kNone ? kNone : page.find('<', at)) {
    const char c = page[at + 1];
    if (c == '!' || c == '?') {
      at = tags::PastComment(page, at);
      continue;
    }
    const bool end = c == '/';
    const std::size_t nameAt = at + (end ? 2 : 1);
    if (nameAt >= page.size() || !IsLetter(page[nameAt])) {
      at = end ? tags::PastComment(page, at) : at + 1;  // "</3>" is a comment, "<3" text
      continue;
    }
    bool selfClosing = false;
    const std::size_t past = PastTag(page, nameAt, selfClosing);
    std::size_t nameEnd = nameAt;
    while (nameEnd < page.size() && !IsSpace(page[nameEnd]) && page[nameEnd] != '/' &&
           page[nameEnd] != '>')
      ++nameEnd;
    const std::string name = AsciiLower(page.substr(nameAt, nameEnd - nameAt));
    if (!end && held == 0 && at >= nextCut && IndexIn(kCutBefore, name) >= 0) {
      cuts.push_back(at);
      nextCut = at + pieceBytes;
    }
    if (past == kNone || (!end && name == "plaintext")) break;
    at = past;
    if (const int holder = IndexIn(kHolders, name);
        holder >= 0 && (keepLists || holder < kFirstList)) {
      if (end && open[holder] > 0) --open[holder], --held;
      if (!end && !(selfClosing && (holder == 4 || holder == 5))) ++open[holder], ++held;
    } else if (!end && IndexIn(kRawText, name) >= 0) {
      at = EndOfRawText(page, at, name);
    }
  }
  return cuts;
}

// An upper bound of how deep the page's elements nest, less the elements
// that close by themselves (void elements, <p>, <li>, table cells...), which
// old pages leave open by the thousand.
std::size_t NestingBound(std::string_view page) {
  static const std::string_view kSelfClosing[] = {
      "area", "base", "br",    "col",    "embed", "hr",     "img", "input",
      "link", "meta", "param", "source", "track", "wbr",    "p",   "li",
      "dt",   "dd",   "tr",    "td",     "th",    "option", "!"};
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = page.find('<'); at != std::string_view::npos && at + 1 < page.size();
       at = page.find('<', at + 1)) {
    if (page[at + 1] == '/') {
      depth -= depth > 0 ? 1 : 0;
      continue;
    }
    std::size_t end = at + 1;
    while (end < page.size() && end - at < 12 &&
           std::isalnum(static_cast<unsigned char>(page[end])))
      ++end;
    if (end == at + 1) continue;  // "<" that starts no tag
    const std::string name = AsciiLower(page.substr(at + 1, end - at - 1));
    if (std::find(std::begin(kSelfClosing), std::end(kSelfClosing), name) == std::end(kSelfClosing))
      deepest = std::max(deepest, ++depth);
  }
  return deepest;
}

bool ReadInSafePieces(std::string_view page, std::size_t pieceBytes,
                      const std::function<PieceFacts(std::size_t, std::size_t)>& read,
                      HtmlPageFacts& facts) {
  std::vector<std::size_t> starts = SafeCuts(page, pieceBytes);
  if (starts.empty()) return false;
  starts.insert(starts.begin(), 0);
  starts.push_back(page.size());
  bool titleSeen = false;
  ReadPieces<PieceFacts>(starts, read, [&](PieceFacts&& piece) {
    for (auto& r : piece.facts.references) facts.references.push_back(std::move(r));
    // A navigation bar's "up" counts only where no "up" came before.
    for (auto& r : piece.facts.relations)
      if (r.rel != "up" || std::none_of(facts.relations.begin(), facts.relations.end(),
                                        [](const PageRelation& p) { return p.rel == "up"; }))
        facts.relations.push_back(std::move(r));
    for (auto& a : piece.facts.anchors) facts.anchors.push_back(std::move(a));
    facts.redirects = facts.redirects || piece.facts.redirects;
    if (piece.titleSeen && !titleSeen) facts.title = std::move(piece.facts.title);
    titleSeen |= piece.titleSeen;
  });
  return true;
}

}  // namespace ebook
