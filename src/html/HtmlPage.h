#pragma once
// What the tool and the page folder need to know of an HTML page, read by an
// HTML5 parser (gumbo): the addresses it names, its title and its relations
// (<link rel="next">). Addresses come only from the attributes that hold
// them and from CSS in <style> elements and style attributes; script text,
// comments and text that merely looks like markup name nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

struct PageReference {
  std::string address;  // character references decoded, percent-escapes kept
  std::size_t line;     // 1-based line of the page where the address starts
};

struct PageRelation {
  std::string rel;      // one lower-case link type: "next", "prev", "up", ...
  std::string address;  // as PageReference::address
};

struct HtmlPageFacts {
  std::string title;                      // the first <title>'s text, decoded, blanks collapsed
  std::vector<PageReference> references;  // in the order of the page
  std::vector<PageRelation> relations;    // from <link rel=... href=...>, and "up" from the
                                          // navigation's <a rel="up"> or <a accesskey="u">
  bool redirects = false;                 // a <meta http-equiv="refresh"> sends the reader on
  std::vector<std::string> anchors;       // id= of any element, name= of <a>: what "#x" reaches
};

// A link inside a list (<ul>, <ol>, <dl>, <menu>), as a manual's own table of
// contents holds them.
struct ListedLink {
  std::string address, text;  // text: the link's words, blanks collapsed
  std::size_t depth = 0;      // lists around the link
  std::size_t list = 0;       // which outermost list holds it, counted in page order
};

// The links of a page's lists, in page order (the parser's limits of
// ReadHtmlPage hold).
std::vector<ListedLink> ReadListedLinks(std::string_view page);
// The same with the sizes chosen: pages over `largeBytes` are cut into
// pieces of about `pieceBytes`, outside every list.
std::vector<ListedLink> ReadListedLinks(std::string_view page, std::size_t largeBytes,
                                        std::size_t pieceBytes);

// Reads any bytes as an HTML page (the parser recovers from every error, as
// browsers do). Time and memory grow linearly with the page's size; deep
// nesting costs no stack.
// An address named twice at the same line is listed once. Most pages are
// read from their tags alone (see PageTokens.h), the others
// by the parser; a page over a few MiB is then read in pieces, a few at a
// time on several cores, where it can be cut without changing what is found
// (see PageCuts.h).
HtmlPageFacts ReadHtmlPage(std::string_view page);
// The parser's reading alone, with the sizes chosen: pages over `largeBytes`
// are cut into pieces of about `pieceBytes`.
HtmlPageFacts ReadHtmlPage(std::string_view page, std::size_t largeBytes, std::size_t pieceBytes);

// The references of a style sheet, with their lines.
std::vector<PageReference> ReadStyleSheet(std::string_view css);

// 1-based line numbers of byte offsets in one text.
class LineTable {
 public:
  explicit LineTable(std::string_view text);
  std::size_t LineOf(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts_;  // offsets just after each '\n'
};

}  // namespace ebook
