#pragma once
// Where a first contents outline comes from. Manuals often carry their own
// tree: a Devhelp index (*.devhelp2, *.devhelp.gz), Javadoc's packages, a
// table of contents on the home page, doxygen's navigation tree data
// (navtreedata.js); the chain of <link rel="next"> is ContentsOrder's. Each
// is read here into one shape of tree; ContentsDraft chooses among them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

// One node as a source gives it: `link` is a "/"-separated path relative to
// the source folder (after resolving), "" for a heading.
struct SourceNode {
  std::string caption, link;  // link: a folder-relative path, "#fragment" kept
  std::vector<SourceNode> children;
};

// The Devhelp index files' trees, the first file found (top level first)
// that names a page of the folder; empty when there is none. `name` receives
// the file's name.
std::vector<SourceNode> ReadDevhelpIndex(const SourceFolder& folder, std::string& name);

// One keyword of a manual's own index: `link` as SourceNode's, "" where it
// names no page of the folder; sub keywords follow their keyword one level
// deeper, and a heading of them names no page.
struct SourceKeyword {
  std::string name, link;
  std::size_t level = 0;
  bool heading = false;
};

// The keywords of the Devhelp file ReadDevhelpIndex reads (the first, top
// level first, that lists any); `name` receives the file's name.
std::vector<SourceKeyword> ReadDevhelpKeywords(const SourceFolder& folder, std::string& name);

// Doxygen's tree from navtreedata.js and the files it names for its
// branches, when the folder has one (at its top or one level down).
std::vector<SourceNode> ReadNavigationTreeData(const SourceFolder& folder, std::string& name);

// The table of contents on the page `home` (an entry name): the links of
// its list that names the most pages, nested as the lists nest. The first
// link to a page names the whole page, later ones its sections.
// Its lists as `index` read them, if it did (PageIndex::listed).
std::vector<SourceNode> ReadHomeContents(const SourceFolder& folder, const PageIndex& index,
                                         const std::string& home);

// A Javadoc tree (a folder with "element-list" or "package-list" at its
// top): each package's summary page, with the pages of its classes below it.
std::vector<SourceNode> ReadJavadocPackages(const SourceFolder& folder);

// The text-level readers behind ReadDevhelpIndex and ReadNavigationTreeData,
// for any bytes: the tree of a Devhelp index's text (links resolved from the
// folder `from`), and doxygen's `var NAVTREE = [...]` from a navtreedata.js's
// text (branches kept in other scripts are left empty). Nesting past their
// limit is read as leaves and skipped without recursing.
std::vector<SourceNode> ParseDevhelpIndex(std::string_view xml, const std::string& from);
std::vector<SourceNode> ParseNavigationTree(std::string_view script);

// XML's own character references (&amp; &lt; &gt; &quot; &apos; &#N; &#xN;)
// decoded; others are kept as written.
std::string DecodeXmlText(std::string_view text);

}  // namespace ebook::tool
