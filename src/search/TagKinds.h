#pragma once
// What the visible-text reader (VisibleText) makes of a tag, by its name:
// the tags that break the text between words, and those whose contents are
// not markup. Every tag of every page searched is looked up here.

#include <cstdint>
#include <string_view>

namespace ebook {

struct TagKind {
  std::string_view name;  // lower case
  std::uint8_t kind;      // VisibleText::Kind
};

// The entry of the tag named `name` (lower case), or nullptr for a tag that
// joins the text on either side (<b>, <a>, <span>...).
const TagKind* FindTagKind(std::string_view name);

}  // namespace ebook
