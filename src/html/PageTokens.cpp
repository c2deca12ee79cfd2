#include "html/PageTokens.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/AsciiText.h"
#include "html/StyleReferences.h"
#include "html/TagReading.h"

namespace ebook {

namespace {

using tags::Attribute;
using tags::Tag;

constexpr std::size_t kNone = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Tags whose reading needs the tree: other namespaces, frames, lists whose
// tags the tree drops, templates, and text without markup to the end.
constexpr std::array<std::string_view, 7> kTreeOnly = {"math",     "frameset", "frame",    "select",
                                                       "template", "isindex",  "plaintext"};
// What a drawing may hold here: shapes and their paint, and no element whose
// text is HTML again or that ends the drawing.
constexpr std::array<std::string_view, 22> kDrawingTags = {
    "svg",      "g",       "path",    "circle",   "rect",           "line",
    "polyline", "polygon", "ellipse", "use",      "symbol",         "defs",
    "image",    "text",    "tspan",   "clippath", "lineargradient", "radialgradient",
    "stop",     "mask",    "pattern", "marker"};
// Tags that may stand before the body without starting it.
constexpr std::array<std::string_view, 12> kHeadTags = {
    "html",   "head", "title",    "meta",    "link",     "style",
    "script", "base", "basefont", "bgsound", "noscript", "noframes"};
constexpr std::array<std::string_view, 7> kRowsAndColumns = {"caption", "colgroup", "col", "tbody",
                                                             "thead",   "tfoot",    "tr"};
constexpr std::array<std::string_view, 6> kRawText = {"script", "style",   "xmp",
                                                      "iframe", "noembed", "noframes"};
constexpr std::array<std::string_view, 6> kAddressAttributes = {"href",   "src",        "data",
                                                                "poster", "background", "longdesc"};

enum Kind : unsigned {
  kTreeOnlyTag = 1,
  kDrawingTag = 2,
  kHeadTag = 4,
  kRowOrColumnTag = 8,
  kRawTextTag = 16,
  kAddressAttribute = 32,
};

// What the lists above say of a (lower-case) name. The names are filed by
// length and first letter, so that a lookup, made a few times for each tag
// and attribute of every page, compares with one or two names at most.
unsigned KindOf(std::string_view name) {
  struct Named {
    std::string_view name;
    unsigned kind;
  };
  constexpr std::size_t kLongest = 16;
  using Table = std::array<std::array<std::vector<Named>, 26>, kLongest>;
  static const Table table = [] {
    std::unordered_map<std::string_view, unsigned> k;
    for (auto n : kTreeOnly) k[n] |= kTreeOnlyTag;
    for (auto n : kDrawingTags) k[n] |= kDrawingTag;
    for (auto n : kHeadTags) k[n] |= kHeadTag;
    for (auto n : kRowsAndColumns) k[n] |= kRowOrColumnTag;
    for (auto n : kRawText) k[n] |= kRawTextTag;
    for (auto n : kAddressAttributes) k[n] |= kAddressAttribute;
    Table t;
    for (const auto& [n, kind] : k)
      t[n.size()][static_cast<std::size_t>(n[0] - 'a')].push_back({n, kind});
    return t;
  }();
  if (name.empty() || name.size() >= kLongest || name[0] < 'a' || name[0] > 'z') return 0;
  for (const Named& n : table[name.size()][static_cast<std::size_t>(name[0] - 'a')])
    if (n.name == name) return n.kind;
  return 0;
}

bool Is(std::string_view name, unsigned kind) { return (KindOf(name) & kind) != 0; }

class TagFacts {
 public:
  TagFacts(std::string_view page, const LineTable& lines, HtmlPageFacts& facts)
      : page_(page), lines_(lines), facts_(facts) {}

  bool Read() {
    if (!tags::IsCleanText(page_)) return false;
    for (std::size_t at = 0;;) {
      const std::size_t lt = page_.find('<', at);
      if (!bodyStarted_ && !Trim(page_.substr(at, lt == kNone ? kNone : lt - at)).empty())
        bodyStarted_ = true;  // text, which starts the body
      if (lt == kNone || lt + 1 >= page_.size()) return true;
      const char c = page_[lt + 1];
      Tag tag;
      if (c == '!' || c == '?') {
        at = tags::PastComment(page_, lt);
      } else if (c == '/' && lt + 2 < page_.size() && IsLetter(page_[lt + 2])) {
        tag.end = true;
        at = tags::ReadTag(page_, lt + 2, tag);
        if (at != kNone && !EndTag(tag, at - lt == tag.name.size() + 3)) return false;
      } else if (c == '/') {
        if (page_.compare(lt, 3, "</>") == 0) return false;  // the parser reads it oddly
        at = tags::PastComment(page_, lt);
      } else if (!IsLetter(c)) {
        bodyStarted_ = true;
        at = lt + 1;
      } else {
        at = tags::ReadTag(page_, lt + 1, tag);
        if (at != kNone && !StartTag(tag, at)) return false;
      }
      if (at == kNone) return true;  // the page ends in a tag or a comment
    }
  }

 private:
  enum class Place { kTable, kCell, kCaption };

  // False when the tree would read the tag otherwise than in page order;
  // moves `at` past the text of an element whose text is not markup.
  bool StartTag(const Tag& tag, std::size_t& at) {
    const std::string_view name = tag.name;  // compared by size first
    // The parser's reading of the attributes after a repeated one differs.
    if (Is(name, kTreeOnlyTag) || tag.repeated) return false;
    if (drawing_ > 0 || name == "svg") {
      if (!Is(name, kDrawingTag)) return false;
      if (name == "svg" && !tag.selfClosing) ++drawing_;
      if (drawing_ > 1 || name != "svg") return ReadAttributes(tag);
    }
    bool kept = true;
    if (!PlaceInPage(tag, kept) || !PlaceInTable(tag, kept)) return false;
    if (kept && !ReadAttributes(tag)) return false;
    if (Is(name, kRawTextTag)) {
      const std::size_t end = tags::EndOfText(page_, at, tag.name);
      // A script's "<!--" may hide its end tag.
      if (name == "script" && page_.substr(at, end - at).find("<!--") != kNone) return false;
      if (name == "style") Style(at, end);
      at = end;
    } else if (name == "title" || name == "textarea") {
      const std::size_t end = tags::EndOfText(page_, at, tag.name);
      if (name == "title" && !titleSeen_ && !Title(at, end)) return false;
      at = end;
    }
    return true;
  }

  // The document's own elements: a second <html>, <head> or <body>, or one
  // after what implied it, gives its attributes to the first or is dropped.
  bool PlaceInPage(const Tag& tag, bool& kept) {
    const std::string_view name = tag.name;  // compared by size first
    const bool attributes = !tag.attributes.empty();
    if (name == "html" && attributes && seenOther_) return false;
    // Text starts the body too, and a <head> after it is dropped.
    if (name == "head" && attributes && (seenOther_ || bodyStarted_)) return false;
    if (name == "body" && attributes && bodyStarted_) return false;
    if (name == "form") {
      if (formOpen_ && attributes) return false;  // a form inside a form is dropped
      kept = !formOpen_;
      formOpen_ = true;
    }
    seenOther_ |= name != "html";
    bodyStarted_ |= !Is(name, kHeadTag);
    return true;
  }

  // Inside a table but outside its cells the tree moves most tags before
  // the table; rows and cells outside any table it drops.
  bool PlaceInTable(const Tag& tag, bool& kept) {
    const std::string_view name = tag.name;  // compared by size first
    const bool part = Is(name, kRowOrColumnTag) || name == "td" || name == "th";
    if (name == "table") {
      if (!tables_.empty() && tables_.back() == Place::kTable) tables_.pop_back();
      tables_.push_back(Place::kTable);
    } else if (part && tables_.empty()) {
      if (!tag.attributes.empty()) return false;
      kept = false;
    } else if (part) {
      tables_.back() = name == "td" || name == "th" ? Place::kCell
                       : name == "caption"          ? Place::kCaption
                                                    : Place::kTable;
    } else if (!tables_.empty() && tables_.back() == Place::kTable) {
      return name == "style" || name == "script" || name == "form";
    }
    return true;
  }

  // `plain`: written "</name>". In a drawing the parser matches an end tag
  // to its element by the whole text between "</" and ">".
  bool EndTag(const Tag& tag, bool plain) {
    const std::string_view name = tag.name;  // compared by size first
    if (drawing_ > 0) {
      drawing_ -= name == "svg" ? 1 : 0;
      return plain && Is(name, kDrawingTag);
    }
    if (name == "form") formOpen_ = false;
    if (tables_.empty()) return true;
    if (name == "table") {
      tables_.pop_back();
    } else if (name == "caption" && tables_.back() == Place::kCaption) {
      tables_.back() = Place::kTable;
    } else if (tables_.back() == Place::kCell && name != "caption" &&
               (name == "td" || name == "th" || Is(name, kRowOrColumnTag))) {
      tables_.back() = Place::kTable;
    }
    return true;
  }

  bool ReadAttributes(const Tag& tag) {
    const std::string_view tagName = tag.name;  // compared by size first
    for (const Attribute& a : tag.attributes) {
      const std::string_view name = a.name;
      // A drawing's "xlink:href" is its "href".
      const bool address = Is(name, kAddressAttribute) ||
                           ((drawing_ > 0 || tagName == "svg") && name == "xlink:href");
      const bool anchor = name == "id" || (name == "name" && tagName == "a");
      if (!address && !anchor && name != "srcset" && name != "style" &&
          !(name == "content" && tagName == "meta"))
        continue;
      std::string value;
      if (!ValueOf(a, value)) return false;
      const std::size_t line = lines_.LineOf(a.valueBegin);
      if (anchor) {
        facts_.anchors.push_back(std::move(value));
      } else if (address) {
        // <link rev="made" href="someone@host">: an address for people, which
        // no browser loads.
        if (tag.name != "link" || !tag.Find("rev") || tag.Find("rel")) Add(value, line);
      } else if (a.name == "srcset") {
        for (std::size_t at = 0; at < value.size();) {
          const std::size_t end = std::min(value.find(',', at), value.size());
          const std::string_view candidate = Trim(std::string_view(value).substr(at, end - at));
          Add(candidate.substr(0, std::min(candidate.find_first_of(" \t\r\n\f"), candidate.size())),
              line);
          at = end + 1;
        }
      } else if (a.name == "style") {
        for (const StyleReference& r : FindStyleReferences(value))
          Add(r.address,
              line + static_cast<std::size_t>(std::count(
                         value.begin(), value.begin() + static_cast<long>(r.offset), '\n')));
      } else if (a.name == "content" && tag.name == "meta" && !Refresh(tag, value, line)) {
        return false;
      }
    }
    if (tag.name == "a" && !UpLink(tag)) return false;
    return tag.name != "link" || Relation(tag);
  }

  // The decoded value; where decoding makes U+FFFD the bytes as written
  // stand instead, as the parser's reading has it.
  bool ValueOf(const Attribute& a, std::string& value) const {
    const std::string_view raw = page_.substr(a.valueBegin, a.valueEnd - a.valueBegin);
    if (!tags::DecodeValue(raw, value)) return false;
    if (value.find("\xEF\xBF\xBD") != std::string::npos && raw.find("\xEF\xBF\xBD") == kNone)
      value = std::string(raw);
    return true;
  }

  bool Refresh(const Tag& tag, const std::string& value, std::size_t line) {
    const Attribute* equiv = tag.Find("http-equiv");
    std::string kind;
    if (!equiv || !ValueOf(*equiv, kind)) return equiv == nullptr;
    if (AsciiLower(kind) != "refresh") return true;
    // "0; url=next.htm", or without "url=" as Javadoc writes it: "0;index.html".
    std::size_t url = AsciiLower(value).find("url=");
    if (url != std::string::npos) {
      url += 4;
    } else if (url = value.find(';'); url == std::string::npos) {
      return true;
    } else {
      ++url;
    }
    std::string_view address = Trim(std::string_view(value).substr(url));
    if (address.empty()) return true;
    facts_.redirects = facts_.redirects || std::atoi(value.c_str()) == 0;
    if (!address.empty() && (address.front() == '\'' || address.front() == '"'))
      address = address.substr(1, address.find(address.front(), 1) - 1);
    Add(address, line);
    return true;
  }

  bool Relation(const Tag& tag) {
    const Attribute* rel = tag.Find("rel");
    const Attribute* href = tag.Find("href");
    if (!rel || !href) return true;
    std::string types, address;
    if (!ValueOf(*rel, types) || !ValueOf(*href, address)) return false;
    types = AsciiLower(types);
    address = std::string(Trim(address));
    for (std::size_t at = 0; at < types.size();) {
      const std::size_t end = std::min(types.find_first_of(" \t\r\n\f", at), types.size());
      if (end > at) facts_.relations.push_back({types.substr(at, end - at), address});
      at = end + 1;
    }
    return true;
  }

  // DocBook and texinfo name the enclosing section in their navigation bar.
  bool UpLink(const Tag& tag) {
    const Attribute* rel = tag.Find("rel");
    const Attribute* key = tag.Find("accesskey");
    const Attribute* href = tag.Find("href");
    if (!href || (!rel && !key)) return true;
    std::string relValue, keyValue, address;
    if ((rel && !tags::DecodeValue(page_.substr(rel->valueBegin, rel->valueEnd - rel->valueBegin),
                                   relValue)) ||
        (key && !tags::DecodeValue(page_.substr(key->valueBegin, key->valueEnd - key->valueBegin),
                                   keyValue)))
      return false;
    if (!((rel && AsciiLower(relValue) == "up") || (key && keyValue == "u"))) return true;
    for (const PageRelation& r : facts_.relations)
      if (r.rel == "up") return true;
    if (!ValueOf(*href, address)) return false;
    facts_.relations.push_back({"up", std::string(Trim(address))});
    return true;
  }

  void Style(std::size_t begin, std::size_t end) {
    for (const StyleReference& r : FindStyleReferences(page_.substr(begin, end - begin)))
      Add(r.address, lines_.LineOf(begin + r.offset));
  }

  bool Title(std::size_t begin, std::size_t end) {
    titleSeen_ = true;
    std::string text;
    if (!tags::DecodeText(page_.substr(begin, end - begin), text)) return false;
    std::string& title = facts_.title;
    for (const char c : text) {
      if (IsSpace(c)) {
        if (!title.empty() && title.back() != ' ') title += ' ';
      } else {
        title += c;
      }
    }
    title = std::string(Trim(title));
    return true;
  }

  void Add(std::string_view address, std::size_t line) {
    address = Trim(address);
    if (!address.empty()) facts_.references.push_back({std::string(address), line});
  }

  std::string_view page_;
  const LineTable& lines_;
  HtmlPageFacts& facts_;
  std::vector<Place> tables_;  // the open tables, innermost last
  bool seenOther_ = false;     // a start tag other than <html>
  bool bodyStarted_ = false;   // the body has begun, by a tag or by text
  bool formOpen_ = false;
  bool titleSeen_ = false;
  int drawing_ = 0;  // depth of open <svg> elements
};

}  // namespace

bool ReadFactsFromTags(std::string_view page, const LineTable& lines, HtmlPageFacts& facts) {
  return TagFacts(page, lines, facts).Read();
}

}  // namespace ebook
