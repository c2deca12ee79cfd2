// The page reader (the HTML5 parser) on arbitrary pages and style sheets:
// every reference it finds lies on a line of the page and, resolved from an
// arbitrary folder, stays a clean relative path inside the page folder.
//
// Input: one byte choosing HTML (odd) or CSS (even), the page's folder up to
// the first newline, then the page text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "delivery/CaseAliases.h"
#include "html/HtmlPage.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// No empty, "." or ".." level, no root, no backslash: a path the aliaser may
// join to the page folder as it is.
void CheckInsideFolder(std::string_view path) {
  if (path.empty()) return;
  Check(path.front() != '/' && path.back() != '/');
  Check(path.find('\\') == std::string_view::npos);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view level = path.substr(start, end - start);
    Check(!level.empty() && level != "." && level != "..");
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool html = data[0] & 1;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view folder;
  if (const auto newline = rest.find('\n'); newline != std::string_view::npos) {
    folder = rest.substr(0, newline);
    rest.remove_prefix(newline + 1);
  }
  // The page's own folder comes from a stored name that passed the safety
  // check; backslashes never stand in it.
  const bool folderClean =
      folder.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;

  // Lines as HTML counts them: a line ends at LF, CR LF or a lone CR.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < rest.size(); ++i)
    if (rest[i] == '\n' || (rest[i] == '\r' && (i + 1 == rest.size() || rest[i + 1] != '\n')))
      ++lines;
  const auto found = html ? ebook::ReadHtmlPage(rest).references : ebook::ReadStyleSheet(rest);
  // A table of contents read from the same bytes: each link inside a list,
  // the lists counted in page order.
  if (html) {
    std::size_t lists = 0;
    for (const ebook::ListedLink& link : ebook::ReadListedLinks(rest)) {
      Check(link.depth >= 1 && link.list <= lists);
      lists = std::max(lists, link.list + 1);
    }
  }
  for (const ebook::PageReference& r : found) {
    Check(r.line >= 1 && r.line <= lines);
    const std::string& reference = r.address;
    const std::string resolved = ebook::ResolveReference(reference, folder);
    if (folderClean) {
      CheckInsideFolder(resolved);
      Check(resolved.find('\0') == std::string::npos);
    }
  }
  return 0;
}
