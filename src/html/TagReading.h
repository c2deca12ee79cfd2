#pragma once
// The pieces of HTML's reading of tags, text and character references that
// the tag reader (PageTokens.h) needs, as the parser reads them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook::tags {

// UTF-8 with no character the parser would replace: no NUL, no control
// character but the blanks, no noncharacter.
bool IsCleanText(std::string_view page);

// Decodes character references and line ends as the parser does, for the
// references whose reading is plain (numbers of ordinary characters, &amp;
// &lt; &gt; &quot; &copy; and a few more); false for any other.
bool DecodeText(std::string_view raw, std::string& out);
// The same for an attribute's value, where a name that runs on into "=" is
// text ("?a=1&b=2").
bool DecodeValue(std::string_view raw, std::string& out);

struct Attribute {
  std::string name;
  std::size_t valueBegin = 0, valueEnd = 0;  // inside any quotes
  bool quoted = false;
};

struct Tag {
  std::string name;
  bool end = false;
  bool selfClosing = false;  // ends with "/>"
  bool repeated = false;     // an attribute's name came again (and was dropped)
  std::vector<Attribute> attributes;
  // The first attribute of that (lower-case) name.
  const Attribute* Find(std::string_view name) const {
    for (const Attribute& a : attributes)
      if (a.name == name) return &a;
    return nullptr;
  }
};

// Reads the tag whose name starts at `at` (just after "<" or "</"): its
// lower-case name and its attributes, the first of each name. Returns the
// offset past its ">", or npos when the page ends inside it (the parser then
// drops it).
std::size_t ReadTag(std::string_view page, std::size_t at, Tag& tag);

// Past the comment, declaration or processing instruction that starts at
// `at`; npos when it runs to the page's end.
std::size_t PastComment(std::string_view page, std::size_t at);

// The "</" that ends the raw text of the element `name` (lower case) begun
// at `at`, or the page's size when none does.
std::size_t EndOfText(std::string_view page, std::size_t at, const std::string& name);

}  // namespace ebook::tags
