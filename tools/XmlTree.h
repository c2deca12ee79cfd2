#pragma once
// An XML document (an EPUB's container, package and navigation files) read
// by expat into a small tree. Entity declarations are refused (they are how
// an entity bomb starts) and nothing outside the document is loaded.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ebook::tool {

// An element, or a piece of text (no name, only `text`) among its parent's
// children.
struct XmlElement {
  std::string ns, name;  // namespace URI ("" for none) and local name
  // Attributes by "local" (no namespace) or "URI local".
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;
  std::string text;  // a text piece's characters

  // The text of this element and everything below it, in document order.
  std::string Text() const;

  // The attribute's value, or "".
  std::string Attribute(std::string_view key) const;
  // The first child element (or, with `deep`, descendant in document order)
  // of that local name, or nullptr.
  const XmlElement* Child(std::string_view localName, bool deep = false) const;
  // Every child element of that local name.
  std::vector<const XmlElement*> Children(std::string_view localName) const;
};

// Throws std::runtime_error with expat's message and line for a document
// that is not well-formed, declares entities, or nests past 200 levels.
std::unique_ptr<XmlElement> ParseXml(std::string_view document);

}  // namespace ebook::tool
