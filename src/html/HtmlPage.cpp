/*
 * Collects what an HTML page refers to and offers: addresses with their line numbers, anchors,
 * title, relations and the links inside its lists. ReadHtmlPage first asks ReadFactsFromTags and
 * builds a Gumbo tree only when that declines; Parse then walks the tree and hands its elements to
 * a PageReader or ListReader, which copy what they keep because the tree dies with its arena.
 * Deeply nested or large pages are parsed in pieces, so offsets must be brought back to the whole
 * page before LineTable turns them into lines. Without the parser the page functions return
 * nothing, while ReadStyleSheet still works.
 */
#include "html/HtmlPage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>

#include "common/AsciiText.h"
#include "html/PageCuts.h"
#include "html/PageTokens.h"
#include "html/ParseArena.h"
#include "html/RepeatedFacts.h"
#include "html/StyleReferences.h"

#if EBOOK_HTML_PARSER
#include <gumbo.h>
#endif

namespace ebook {

#if EBOOK_HTML_PARSER
namespace {

// Pages nested deeper are read in pieces of kPieceBytes (see ReadHtmlPage).
constexpr std::size_t kMaxNesting = 2000;
constexpr std::size_t kPieceBytes = 4 * 1024;
// Pages larger than this are read in pieces of about kLargePiecesBytes where
// that gives the same findings (see PageCuts.h): 128 KiB of page make
// a parse tree of about 2 MiB.
constexpr std::size_t kLargePageBytes = std::size_t{4} << 20;
constexpr std::size_t kLargePiecesBytes = std::size_t{128} << 10;

// Attributes whose whole value is one address. "srcset" and "style" can hold several, so Attribute
// splits those itself.
constexpr const char* kAddressAttributes[] = {"href",   "src",        "data",
                                              "poster", "background", "longdesc"};

bool IsAddressAttribute(const char* name) {
  for (const char* a : kAddressAttributes)
    if (std::string_view(name) == a) return true;
  return false;
}

// The blanks of HTML. std::isspace would also take the vertical tab and depends on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Collects the facts of one page, or of one piece of it. It keeps references to the line table and
// the facts, so both must outlive it. The text parsed must be a view into `page`, not a copy:
// Style finds its place by pointer distance, the attributes by offset plus base_.
class PageReader {
 public:
  PageReader(std::string_view page, const LineTable& lines, HtmlPageFacts& facts)
      : page_(page), lines_(lines), facts_(facts) {}

  // Where the text given to the parser starts in the page.
  void StartPiece(std::size_t base) { base_ = base; }
  bool titleSeen() const { return titleSeen_; }

  void Node(const GumboNode& n) { Element(n.v.element); }

  // Attributes come first, then what depends on the tag. A <link> thus adds its address to the
  // references through Attribute and its rel words through Relation.
  void Element(const GumboElement& e) {
    const auto* attrs = reinterpret_cast<GumboAttribute* const*>(e.attributes.data);
    for (unsigned i = 0; i < e.attributes.length; ++i) Attribute(e, *attrs[i]);
    if (e.tag == GUMBO_TAG_LINK) Relation(e);
    if (e.tag == GUMBO_TAG_A) UpLink(e);
    // The original text points into the page itself, which Style needs to work out lines; a
    // decoded copy would lie elsewhere.
    if (e.tag == GUMBO_TAG_STYLE) {
      const auto* kids = reinterpret_cast<GumboNode* const*>(e.children.data);
      for (unsigned i = 0; i < e.children.length; ++i)
        if (kids[i]->type == GUMBO_NODE_TEXT || kids[i]->type == GUMBO_NODE_WHITESPACE)
          Style(kids[i]->v.text.original_text);
    }
    // The first HTML title wins, even an empty one. The namespace test keeps out the <title> of an
    // inline SVG drawing.
    if (e.tag == GUMBO_TAG_TITLE && !titleSeen_ && e.tag_namespace == GUMBO_NAMESPACE_HTML) {
      titleSeen_ = true;
      const auto* kids = reinterpret_cast<GumboNode* const*>(e.children.data);
      for (unsigned i = 0; i < e.children.length; ++i)
        if (kids[i]->type == GUMBO_NODE_TEXT || kids[i]->type == GUMBO_NODE_WHITESPACE)
          AppendCollapsed(facts_.title, kids[i]->v.text.text);
      // Collapsing can leave one blank at the end. The trimmed view points into the title itself,
      // so a new string is made before the assignment.
      facts_.title = std::string(Trim(facts_.title));
    }
  }

 private:
  // The decoded value; where the page is not UTF-8 the parser has put
  // U+FFFD for its bytes, and the bytes as written name the file better.
  static std::string ValueOf(const GumboAttribute& a) {
    std::string_view value = a.value;
    const std::string_view raw(a.original_value.data, a.original_value.length);
    // A U+FFFD that is also in the raw bytes was written by the page's author, so the decoded
    // value stands.
    if (value.find("\xEF\xBF\xBD") != std::string_view::npos &&
        raw.find("\xEF\xBF\xBD") == std::string_view::npos) {
      // The raw value still has its quotes, which are cut off here. Its character references stay
      // undecoded: "&amp;" is returned as written.
      std::string_view r = raw;
      if (!r.empty() && (r.front() == '"' || r.front() == '\'')) r = r.substr(1, r.size() - 2);
      return std::string(r);
    }
    return std::string(value);
  }

  // The parser counts offsets from the start of the text it was given. In a piece starting at byte
  // 5000, a value at offset 20 is looked up as byte 5020.
  std::size_t LineOfValue(const GumboAttribute& a) const {
    return lines_.LineOf(base_ + a.value_start.offset);
  }

  // Blank addresses are dropped. Repeated ones are kept here; WithoutRepeats deals with them once
  // the page is read.
  void Add(std::string_view address, std::size_t line) {
    address = Trim(address);
    if (!address.empty()) facts_.references.push_back({std::string(address), line});
  }

  void Attribute(const GumboElement& e, const GumboAttribute& a) {
    const std::string_view name = a.name;
    if (IsAddressAttribute(a.name)) {
      // <link rev="made" href="someone@host">: an address for people, which
      // no browser loads.
      if (e.tag == GUMBO_TAG_LINK && gumbo_get_attribute(&e.attributes, "rev") &&
          !gumbo_get_attribute(&e.attributes, "rel"))
        return;
      Add(ValueOf(a), LineOfValue(a));
    } else if (name == "srcset") {
      // Candidates "address [descriptor]" separated by commas.
      const std::string value = ValueOf(a);
      // "a.png 1x, b.png 2x": the comma at 8 ends the first candidate, whose part before the
      // blank, "a.png", is added; the next round starts at 9 and adds "b.png". All candidates get
      // the line on which the attribute's value starts.
      for (std::size_t at = 0; at < value.size();) {
        std::size_t end = value.find(',', at);
        if (end == std::string::npos) end = value.size();
        const std::string_view candidate = Trim(std::string_view(value).substr(at, end - at));
        Add(candidate.substr(0, std::min(candidate.find_first_of(" \t\r\n\f"), candidate.size())),
            LineOfValue(a));
        at = end + 1;
      }
    } else if (name == "style") {
      const std::string value = ValueOf(a);
      const std::size_t line = LineOfValue(a);
      for (const StyleReference& r : FindStyleReferences(value))
        Add(r.address,
            line + static_cast<std::size_t>(std::count(
                       value.begin(), value.begin() + static_cast<long>(r.offset), '\n')));
    } else if (name == "id" || (name == "name" && e.tag == GUMBO_TAG_A)) {
      // An id counts on every element, a name only on <a>, since form fields and <meta> use "name"
      // for other things.
      facts_.anchors.push_back(ValueOf(a));
    } else if (name == "content" && e.tag == GUMBO_TAG_META) {
      Refresh(e, a);
    }
  }

  // <meta http-equiv="refresh" content="0; url=next.htm">
  void Refresh(const GumboElement& e, const GumboAttribute& a) {
    const GumboAttribute* equiv = gumbo_get_attribute(&e.attributes, "http-equiv");
    if (!equiv || AsciiLower(equiv->value) != "refresh") return;
    const std::string value = ValueOf(a);
    // "0; url=next.htm", or without "url=" as Javadoc writes it: "0;index.html".
    std::size_t url = AsciiLower(value).find("url=");
    if (url != std::string::npos) {
      // In "0; url=next.htm" the match is at 3, so the address starts at 7.
      url += 4;
    } else if (url = value.find(';'); url == std::string::npos) {
      return;
    } else {
      ++url;
    }
    std::string_view address = Trim(std::string_view(value).substr(url));
    if (address.empty()) return;
    // atoi reads the delay at the front: "0;next.htm" marks the page as redirecting, "5;next.htm"
    // only adds a reference. The test comes after the check for an empty address, so a page that
    // merely reloads itself is not marked.
    facts_.redirects = facts_.redirects || std::atoi(value.c_str()) == 0;
    // For 'next.htm' in quotes the closing one is at 9, so 8 characters are kept. Without a
    // closing quote, find gives npos and the huge count keeps all the rest.
    if (!address.empty() && (address.front() == '\'' || address.front() == '"'))
      address = address.substr(1, address.find(address.front(), 1) - 1);
    Add(address, LineOfValue(a));
  }

  void Relation(const GumboElement& e) {
    const GumboAttribute* rel = gumbo_get_attribute(&e.attributes, "rel");
    const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href");
    if (!rel || !href) return;
    const std::string types = AsciiLower(rel->value);
    const std::string address(Trim(ValueOf(*href)));
    // Each word of rel becomes a relation of its own: "shortcut icon" gives "shortcut" and "icon"
    // with the same address. The end > at test skips the empty words between repeated blanks.
    for (std::size_t at = 0; at < types.size();) {
      const std::size_t end = std::min(types.find_first_of(" \t\r\n\f", at), types.size());
      if (end > at) facts_.relations.push_back({types.substr(at, end - at), address});
      at = end + 1;
    }
  }

  // DocBook and texinfo name the enclosing section in their navigation bar.
  void UpLink(const GumboElement& e) {
    const GumboAttribute* rel = gumbo_get_attribute(&e.attributes, "rel");
    const GumboAttribute* key = gumbo_get_attribute(&e.attributes, "accesskey");
    const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href");
    if (!href ||
        !((rel && AsciiLower(rel->value) == "up") || (key && std::string_view(key->value) == "u")))
      return;
    // The first "up" stays, whether it came from a <link> or from an earlier anchor.
    for (const PageRelation& r : facts_.relations)
      if (r.rel == "up") return;
    facts_.relations.push_back({"up", std::string(Trim(ValueOf(*href)))});
  }

  void Style(const GumboStringPiece& text) {
    // `text` is a view into the page, so the distance is already an offset in the whole page;
    // adding base_ would count the piece's start twice.
    const std::size_t start = static_cast<std::size_t>(text.data - page_.data());
    for (const StyleReference& r : FindStyleReferences(std::string_view(text.data, text.length)))
      Add(r.address, lines_.LineOf(start + r.offset));
  }

  // Turns each run of blanks into one space and drops leading ones, also across calls: " Big \n
  // Book" gives "Big Book".
  static void AppendCollapsed(std::string& out, std::string_view text) {
    for (const char c : text) {
      if (IsBlank(c)) {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
  }

  std::string_view page_;
  const LineTable& lines_;
  HtmlPageFacts& facts_;
  std::size_t base_ = 0;
  // Kept apart from the title's text, because an empty title also counts as seen.
  bool titleSeen_ = false;
};

// Parses `text` and calls reader.Node for each element and template. The nodes are gone when this
// returns, so a reader must copy what it wants to keep.
template <class Reader>
void Parse(std::string_view text, Reader& reader) {
  ParseArena arena;
  GumboOptions options = kGumboDefaultOptions;
  // The parser takes its memory from the arena, so the tree needs no gumbo_destroy_output: it goes
  // when the arena does.
  options.allocator = &ParseArena::Allocate;
  options.deallocator = &ParseArena::Free;
  options.userdata = &arena;
  options.max_errors = 0;  // the parse errors themselves are of no use here
  GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
  // Depth first, in document order, without recursion.
  std::vector<const GumboNode*> stack{output->document};
  // An explicit stack, because recursion on a page with thousands of nested elements could use up
  // the thread's stack.
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    const GumboVector* children = nullptr;
    if (node->type == GUMBO_NODE_DOCUMENT) {
      children = &node->v.document.children;
    } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
      reader.Node(*node);
      children = &node->v.element.children;
    }
    if (!children) continue;
    const auto* kids = reinterpret_cast<GumboNode* const*>(children->data);
    // Pushed last to first, so that the first child is popped next and the order is the
    // document's.
    for (unsigned i = children->length; i-- > 0;) stack.push_back(kids[i]);
  }
}  // the arena frees the tree

bool IsList(const GumboNode* n) {
  if (n->type != GUMBO_NODE_ELEMENT) return false;
  const GumboTag tag = n->v.element.tag;
  return tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_DL || tag == GUMBO_TAG_MENU;
}

// Gathers the links inside lists from one parse. The keys of lists_ are node addresses in that
// parse's arena, so each parse needs a new reader, and list numbers start at 0 in each.
class ListReader {
 public:
  void Node(const GumboNode& n) {
    const GumboAttribute* href = n.v.element.tag == GUMBO_TAG_A
                                     ? gumbo_get_attribute(&n.v.element.attributes, "href")
                                     : nullptr;
    if (!href) return;
    ListedLink link;
    const GumboNode* outermost = nullptr;
    // Climbs to the root, counting every list on the way; the last one met is the outermost. A
    // link in a <ul> within another <ul> gets depth 2 and the number of the outer list.
    for (const GumboNode* up = n.parent; up; up = up->parent)
      if (IsList(up)) {
        ++link.depth;
        outermost = up;
      }
    if (!outermost) return;
    // The size is taken before the insertion, so new lists get 0, 1, 2 and so on in page order; a
    // list already known keeps its number.
    const auto [at, added] = lists_.emplace(outermost, lists_.size());
    link.list = at->second;
    link.address = std::string(Trim(href->value));
    // The link's text may be spread over nested elements such as <b>, so its whole subtree is
    // walked, in the same order as in Parse.
    std::vector<const GumboNode*> stack{&n};
    while (!stack.empty()) {
      const GumboNode* node = stack.back();
      stack.pop_back();
      if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
        for (const char c : std::string_view(node->v.text.text))
          if (!IsBlank(c) || (!link.text.empty() && link.text.back() != ' '))
            link.text += IsBlank(c) ? ' ' : c;
      } else if (node->type == GUMBO_NODE_ELEMENT) {
        const auto* kids = reinterpret_cast<GumboNode* const*>(node->v.element.children.data);
        for (unsigned i = node->v.element.children.length; i-- > 0;) stack.push_back(kids[i]);
      }
    }
    link.text = std::string(Trim(link.text));
    links.push_back(std::move(link));
  }

  std::vector<ListedLink> links;

 private:
  std::map<const GumboNode*, std::size_t> lists_;
};

}  // namespace

#endif

LineTable::LineTable(std::string_view text) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    starts_.push_back(at + 1);
}

std::size_t LineTable::LineOf(std::size_t offset) const {
  return 1 + static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                      starts_.begin());
}

#if EBOOK_HTML_PARSER
namespace {

HtmlPageFacts ReadByParser(std::string_view page, std::size_t largeBytes, std::size_t pieceBytes) {
  HtmlPageFacts facts;
  const LineTable lines(page);
  PageReader reader(page, lines, facts);
  if (NestingBound(page) <= kMaxNesting) {
    // Each piece gets its own reader and facts, and shares only the page and the line table, which
    // it just reads.
    auto readPiece = [&](std::size_t begin, std::size_t end) {
      PieceFacts piece;
      PageReader pieceReader(page, lines, piece.facts);
      pieceReader.StartPiece(begin);
      Parse(page.substr(begin, end - begin), pieceReader);
      piece.titleSeen = pieceReader.titleSeen();
      return piece;
    };
    // When this gives false the whole page is parsed into the same `facts`, so a refusal must
    // leave them empty.
    if (page.size() > largeBytes && ReadInSafePieces(page, pieceBytes, readPiece, facts))
      return facts;
    Parse(page, reader);
    return facts;
  }
  // Nested deeper than any real page: read in pieces cut before a tag, so
  // the parser's cost, which grows with the square of the nesting, stays
  // bounded per piece. Such a page is hostile or broken; what spans a cut
  // may be read as text.
  for (std::size_t start = 0; start < page.size();) {
    std::size_t end = std::min(start + kPieceBytes, page.size());
    // Moves the cut back to the last '<' at or before the limit: with start 0 and a '<' at 4090,
    // the piece ends at 4090 and the next begins with that tag. The lower bound start + 1 makes
    // every round advance, so the loop ends.
    if (end < page.size()) end = std::max(page.rfind('<', end), start + 1);
    // Must come before Parse, or the lines would be counted from the previous piece. The one
    // reader serves all pieces, so the first title still wins.
    reader.StartPiece(start);
    Parse(page.substr(start, end - start), reader);
    start = end;
  }
  return facts;
}

}  // namespace

HtmlPageFacts ReadHtmlPage(std::string_view page) {
  HtmlPageFacts facts;
  // If the tags alone do not settle the page, these facts are dropped and the parser starts
  // afresh.
  if (ReadFactsFromTags(page, LineTable(page), facts)) return WithoutRepeats(std::move(facts));
  return ReadHtmlPage(page, kLargePageBytes, kLargePiecesBytes);
}

// Goes straight to the parser, without trying ReadFactsFromTags, and lets the caller choose the
// sizes.
HtmlPageFacts ReadHtmlPage(std::string_view page, std::size_t largeBytes, std::size_t pieceBytes) {
  return WithoutRepeats(ReadByParser(page, largeBytes, pieceBytes));
}

std::vector<ListedLink> ReadListedLinks(std::string_view page) {
  return ReadListedLinks(page, kLargePageBytes, kLargePiecesBytes);
}

// A large page is read in pieces cut outside its lists too, so that each
// list is whole in one piece; the lists are counted on from piece to piece.
std::vector<ListedLink> ReadListedLinks(std::string_view page, std::size_t largeBytes,
                                        std::size_t pieceBytes) {
  if (NestingBound(page) > kMaxNesting) return {};  // no outline: hostile
  std::vector<std::size_t> starts;
  if (page.size() > largeBytes) starts = SafeCuts(page, pieceBytes, true);
  // With 0 in front and the page's size at the end, each neighbouring pair bounds one piece; a
  // small page is the single piece from 0 to its size.
  starts.insert(starts.begin(), 0);
  starts.push_back(page.size());
  std::vector<ListedLink> links;
  std::size_t lists = 0;
  auto read = [&](std::size_t begin, std::size_t end) {
    ListReader reader;
    Parse(page.substr(begin, end - begin), reader);
    return std::move(reader.links);
  };
  ReadPieces<std::vector<ListedLink>>(starts, read, [&](std::vector<ListedLink>&& piece) {
    std::size_t inPiece = 0;
    for (ListedLink& link : piece) {
      // Taken before the number is shifted. If a piece has lists 0 to 2, inPiece becomes 3, and
      // list 0 of the next piece becomes 3. This needs the pieces handed over in page order.
      inPiece = std::max(inPiece, link.list + 1);
      link.list += lists;
      links.push_back(std::move(link));
    }
    lists += inPiece;
  });
  return links;
}

#else
// A build without the parser (see CMakeLists.txt) reads nothing of pages.
HtmlPageFacts ReadHtmlPage(std::string_view) { return {}; }
HtmlPageFacts ReadHtmlPage(std::string_view, std::size_t, std::size_t) { return {}; }
std::vector<ListedLink> ReadListedLinks(std::string_view) { return {}; }
std::vector<ListedLink> ReadListedLinks(std::string_view, std::size_t, std::size_t) { return {}; }
#endif

// Outside the parser's #if, since it needs only FindStyleReferences. Repeated addresses stay in
// the result, each with its own line.
std::vector<PageReference> ReadStyleSheet(std::string_view css) {
  const LineTable lines(css);
  std::vector<PageReference> out;
  for (StyleReference& r : FindStyleReferences(css))
    out.push_back({std::move(r.address), lines.LineOf(r.offset)});
  return out;
}

}  // namespace ebook
