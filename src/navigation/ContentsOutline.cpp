// Contents outline grammar, one node per line, in reading order:
//
//   line := indent caption [TAB page-name] (LF | CR LF | end of text)
//
// The indent is two spaces per level below the top. A line may go at most one
// level deeper than the line before it, and the first line is at the top. The
// caption runs up to the first TAB; the page name is everything after it,
// kept byte for byte, at most 255 bytes. A line without a TAB, or with nothing
// after it, is a heading: a node without a page. Lines holding nothing but
// blanks are skipped.

#include "navigation/ContentsOutline.h"

#include <vector>

#include "common/Counted.h"
#include "navigation/ContentsStream.h"

namespace ebook {

OutlineError::OutlineError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

ContentsTree ParseContentsOutline(std::string_view text) {
  ContentsTree tree;
  std::vector<ContentsNode*> path;  // the latest node at each level
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;

    const std::size_t spaces = line.find_first_not_of(' ');
    if (spaces % 2 != 0) {
      throw OutlineError(lineNumber, "indented by " + Counted(spaces, "space", "spaces") +
                                         "; use two spaces per level");
    }
    const std::size_t level = spaces / 2;
    if (level > path.size()) {
      throw OutlineError(lineNumber, path.empty()
                                         ? std::string("the first entry must not be indented")
                                         : "goes " + std::to_string(level - path.size() + 1) +
                                               " levels deeper than the line before; one at most");
    }
    if (level >= kMaxContentsNesting) {
      throw OutlineError(lineNumber,
                         "nested deeper than " + std::to_string(kMaxContentsNesting) + " levels");
    }
    line.remove_prefix(spaces);
    const std::size_t tab = line.find('\t');
    std::string_view caption = line.substr(0, tab);
    std::string_view page =
        tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    if (page.size() > kContentsMaxPageName) {
      throw OutlineError(lineNumber, "page name is " + std::to_string(page.size()) +
                                         " bytes long; " + std::to_string(kContentsMaxPageName) +
                                         " at most");
    }

    ContentsNode* node =
        tree.AddChild(level == 0 ? nullptr : path[level - 1], caption, MakeContentsRecord(page));
    path.resize(level);
    path.push_back(node);
  }
  return tree;
}

namespace {

void AppendOneLine(std::string& out, std::string_view text, bool tabsToo) {
  for (char c : text) {
    const bool breaks = c == '\n' || c == '\r' || (tabsToo && c == '\t');
    out.push_back(breaks ? ' ' : c);
  }
}

}  // namespace

std::string FormatContentsOutline(const ContentsTree& tree) {
  std::string out;
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    const ContentsNode& node = *tree.NodeAt(i);
    out.append(2 * node.level(), ' ');
    AppendOneLine(out, node.caption(), true);
    out.push_back('\t');
    AppendOneLine(out, node.pageName(), false);
    out.push_back('\n');
  }
  return out;
}

}  // namespace ebook
