/*
 * Turns an XML document into a tree of elements and text pieces that callers search by local name.
 * ParseXml feeds the whole document to expat in one call; the callbacks share a TreeBuilder, whose
 * stack of open elements tells where the next child or text belongs. A callback that refuses the
 * document stops the parser and leaves its reason there for ParseXml to throw.
 */
#include "XmlTree.h"

#include <expat.h>

#include <climits>

namespace ebook::tool {

namespace {

// XML 1.0 does not allow this character in a document, so it cannot be part of a URI or a name.
constexpr char kNamespaceSeparator = '\x01';
// Also bounds the recursion of Text, Child and the tree's destruction, which go one call deeper
// per level.
constexpr std::size_t kMaxDepth = 200;

struct TreeBuilder {
  XML_Parser parser;
  std::unique_ptr<XmlElement> root;
  // Plain pointers into the tree; they stay valid when a children vector grows, since the elements
  // themselves are held by unique_ptr.
  std::vector<XmlElement*> open;  // innermost last
  std::string refusal;

  // Keeps the first reason, as expat may still make some callbacks after being stopped.
  void Stop(std::string why) {
    if (refusal.empty()) refusal = std::move(why);
    XML_StopParser(parser, XML_FALSE);
  }
};

// "URI\x01local" as expat gives a name with namespace processing on.
void SplitName(const char* qualified, std::string& ns, std::string& name) {
  const std::string_view full(qualified);
  const std::size_t cut = full.find(kNamespaceSeparator);
  ns = cut == std::string_view::npos ? "" : std::string(full.substr(0, cut));
  name = std::string(cut == std::string_view::npos ? full : full.substr(cut + 1));
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (b->open.size() >= kMaxDepth) return b->Stop("elements nest too deep");
  auto element = std::make_unique<XmlElement>();
  SplitName(name, element->ns, element->name);
  for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
    std::string ns, local;
    SplitName(a[0], ns, local);
    element->attributes.emplace_back(ns.empty() ? local : ns + " " + local, a[1]);
  }
  XmlElement* raw = element.get();
  if (b->open.empty())
    b->root = std::move(element);
  else
    b->open.back()->children.push_back(std::move(element));
  b->open.push_back(raw);
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (b->open.empty()) return;
  b->open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (b->open.empty()) return;
  auto& children = b->open.back()->children;
  // Expat may deliver one run of text in several calls, as for "a&amp;b", so a call extends the
  // last child if that is a text piece (no name). After a child element a new piece starts, which
  // keeps document order.
  if (children.empty() || !children.back()->name.empty())
    children.push_back(std::make_unique<XmlElement>());
  children.back()->text.append(text, static_cast<std::size_t>(length));
}

void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
  static_cast<TreeBuilder*>(data)->Stop("the document declares entities");
}

}  // namespace

std::string XmlElement::Text() const {
  std::string all = text;
  for (const auto& c : children) all += c->Text();
  return all;
}

std::string XmlElement::Attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return v;
  return {};
}

// Goes depth first: with deep set, a match below an earlier child wins over a later direct child.
// Namespaces are not compared.
const XmlElement* XmlElement::Child(std::string_view localName, bool deep) const {
  for (const auto& c : children) {
    if (c->name == localName) return c.get();
    if (deep)
      if (const XmlElement* below = c->Child(localName, true)) return below;
  }
  return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view localName) const {
  std::vector<const XmlElement*> found;
  for (const auto& c : children)
    if (c->name == localName) found.push_back(c.get());
  return found;
}

std::unique_ptr<XmlElement> ParseXml(std::string_view document) {
  if (document.size() > INT_MAX) throw std::runtime_error("the document is too large");
  TreeBuilder b;
  b.parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (!b.parser) throw std::bad_alloc();
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(b.parser, OnText);
  XML_SetEntityDeclHandler(b.parser, OnEntityDeclaration);
  const XML_Status status =
      XML_Parse(b.parser, document.data(), static_cast<int>(document.size()), XML_TRUE);
  std::string problem;
  if (status != XML_STATUS_OK) {
    // Read before the parser is freed. After Stop, expat's own error says only that parsing was
    // aborted, so the refusal takes its place.
    problem = "line " + std::to_string(XML_GetCurrentLineNumber(b.parser)) + ": " +
              (b.refusal.empty() ? XML_ErrorString(XML_GetErrorCode(b.parser)) : b.refusal);
  }
  XML_ParserFree(b.parser);
  if (!problem.empty()) throw std::runtime_error(problem);
  if (!b.root) throw std::runtime_error("no element");
  return std::move(b.root);
}

}  // namespace ebook::tool
