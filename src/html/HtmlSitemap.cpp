/*
 * Turns an HTML help sitemap into a flat list of items, each with its list depth. The bytes are
 * made UTF-8 and parsed into a tree, which an explicit stack walks in document order while
 * carrying the count of enclosing lists. Each sitemap object found is handed to a second walk that
 * gathers its parameters.
 */
#include "html/HtmlSitemap.h"

#include "common/AsciiText.h"
#include "common/TextEncoding.h"

#if EBOOK_HTML_PARSER
#include <gumbo.h>

#include "html/ParseArena.h"
#endif
#include "html/PageCuts.h"

namespace ebook {

#if EBOOK_HTML_PARSER
namespace {

std::string AttributeOf(const GumboElement& e, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
  // A missing attribute reads the same as an empty one.
  return a ? a->value : "";
}

bool IsList(const GumboElement& e) { return e.tag == GUMBO_TAG_UL || e.tag == GUMBO_TAG_OL; }

// The parameters of one <OBJECT type="text/sitemap">, at any depth inside it.
SitemapItem ItemOf(const GumboNode* object, std::size_t depth) {
  SitemapItem item;
  item.depth = depth;
  std::vector<const GumboNode*> stack{object};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    // The node's data is a union, so the type must be checked before v.element is read.
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_PARAM) {
      const std::string name = AsciiLower(AttributeOf(e, "name"));
      const std::string value = AttributeOf(e, "value");
      // The first non-empty name wins; later ones are ignored.
      if (name == "name" && item.name.empty()) item.name = value;
      if (name == "local" && !value.empty()) item.locals.push_back(value);
    }
    const auto* kids = reinterpret_cast<GumboNode* const*>(e.children.data);
    // Pushed last to first, so the first child is popped first and locals keep page order.
    for (unsigned i = e.children.length; i-- > 0;) stack.push_back(kids[i]);
  }
  return item;
}

}  // namespace

std::vector<SitemapItem> ReadSitemap(std::string_view html) {
  if (NestingBound(html) > kMaxSitemapNesting) return {};
  const std::string text = IsValidUtf8(html) ? std::string(html) : Windows1252ToUtf8(html);
  // Holds the parse tree's memory, so it must outlive the walk; items keep their own string
  // copies.
  ParseArena arena;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &ParseArena::Allocate;
  options.deallocator = &ParseArena::Free;
  options.userdata = &arena;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
  std::vector<SitemapItem> items;
  // Depth first, in document order, without recursion; each node with the
  // number of lists around it.
  std::vector<std::pair<const GumboNode*, std::size_t>> stack{{output->root, 0}};
  while (!stack.empty()) {
    const auto [node, lists] = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_OBJECT &&
        EqualsIgnoringAsciiCase(AttributeOf(e, "type"), "text/sitemap")) {
      // An object inside two nested lists has lists == 2 and gets depth 1; outside any list the
      // test keeps 0 - 1 from wrapping.
      items.push_back(ItemOf(node, lists == 0 ? 0 : lists - 1));
      continue;
    }
    const std::size_t inner = lists + (IsList(e) ? 1 : 0);
    const auto* kids = reinterpret_cast<GumboNode* const*>(e.children.data);
    for (unsigned i = e.children.length; i-- > 0;) stack.push_back({kids[i], inner});
  }
  return items;
}

#else
std::vector<SitemapItem> ReadSitemap(std::string_view) { return {}; }
#endif

}  // namespace ebook
