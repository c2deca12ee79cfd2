#pragma once
// The contents outline: the text form of a contents tree that book authors
// write for `ebook-tool pack` and that `ebook-tool toc` prints. The grammar is
// described in ContentsOutline.cpp.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "navigation/ContentsTree.h"

namespace ebook {

// A malformed outline line. what() reads "line N: reason".
class OutlineError : public std::runtime_error {
 public:
  OutlineError(std::size_t line, const std::string& reason);
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Builds a tree whose nodes carry 512-byte node records with their page
// names. Throws OutlineError for the first malformed line.
ContentsTree ParseContentsOutline(std::string_view text);

// One line per node in pre-order: two spaces per level, the caption, a TAB,
// the page name ("" for a heading), a line feed. Line breaks inside a caption
// or page name, and TABs inside a caption, are written as blanks so that every
// node stays one line.
std::string FormatContentsOutline(const ContentsTree& tree);

}  // namespace ebook
