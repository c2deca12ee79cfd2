#include "ContentsDraft.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "ContentsOrder.h"
#include "ContentsSources.h"
#include "MissedPages.h"
#include "common/AsciiText.h"
#include "delivery/CaseAliases.h"
#include "navigation/ContentsStream.h"
#include "navigation/ContentsTree.h"

namespace ebook::tool {

namespace {

constexpr char kUnreachedHeading[] = "Pages no link reaches";

// A node's page that is a section of a page ("PAGE.HTM#sec"), not a whole one.
bool IsSection(const std::string& page) { return page.find('#') != std::string::npos; }

struct DraftNode {
  std::string caption, page;  // page: an entry name, "" for a heading
  bool titled = false;        // the caption is the page's title
  std::string file;           // the page's file name in the folder, for repeated titles
  std::vector<DraftNode> children;
  // Positions rather than pointers, so they stay right while children grows at its end; inserting
  // in front would break them.
  std::map<std::string, std::size_t> folders;  // folder headings among children
};

class Drafter {
 public:
  Drafter(const SourceFolder& folder, const PageIndex& index) : folder_(folder), index_(index) {}

  // A source's tree as nodes of pages not placed yet; a node whose page is
  // missing or placed already gives way to its children.
  std::vector<DraftNode> FromSource(const std::vector<SourceNode>& nodes,
                                    std::set<std::string>& used) {
    std::vector<DraftNode> out;
    for (const SourceNode& n : nodes) {
      DraftNode node{n.caption, Page(n.link), false, {}, {}, {}};
      // A section of a page (doxygen lists a README's headings) may follow
      // its page; a whole page is listed once.
      if (!node.page.empty() && !IsSection(node.page) && !used.insert(node.page).second)
        node.page.clear();
      // The parent has claimed its page by now, so a child repeating that page gives way, not the
      // parent.
      node.children = FromSource(n.children, used);
      // A heading needs both a caption and children to stay. A captioned leaf whose link names no
      // page vanishes, and a group without a caption hands its children up to this level.
      if (node.page.empty() && (node.caption.empty() || node.children.empty())) {
        for (DraftNode& child : node.children) out.push_back(std::move(child));
        continue;
      }
      if (node.caption.empty() && !node.page.empty()) Title(node);
      out.push_back(std::move(node));
    }
    return out;
  }

  std::vector<DraftNode> FromChain(const std::vector<ChainPage>& chain,
                                   std::set<std::string>& used) {
    std::vector<DraftNode> nodes(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      nodes[i].page = chain[i].entry;
      used.insert(chain[i].entry);
      Title(nodes[i]);
    }
    std::vector<DraftNode> top;
    // Going backwards, a node has all its children before it is moved into its own parent.
    // Inserting at the front restores chain order: with pages 2 and 3 under page 1, 3 goes in
    // first and 2 lands before it.
    for (std::size_t i = chain.size(); i-- > 0;) {  // children after their parents
      auto& siblings = chain[i].parent == kNoParent ? top : nodes[chain[i].parent].children;
      siblings.insert(siblings.begin(), std::move(nodes[i]));
    }
    return top;
  }

  void Attach(std::vector<DraftNode>& nodes,
              std::map<std::string, std::vector<std::string>>& below);

  // Pages below headings of their folders, as the former drafts did.
  void PlaceByFolder(DraftNode& root, const std::string& entry) {
    DraftNode* at = &root;
    const SourceFile* file = FileOf(entry);
    std::string_view rest = file->relative;
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
      const std::string folder(rest.substr(0, slash));
      rest.remove_prefix(slash + 1);
      // For "guide/setup/a.html" this finds or adds the heading guide, then setup below it. An
      // existing heading keeps its position, so later pages of a folder join it.
      auto [it, added] = at->folders.emplace(folder, at->children.size());
      if (added) at->children.push_back({folder, "", false, {}, {}, {}});
      at = &at->children[it->second];
    }
    at->children.push_back({"", entry, false, {}, {}, {}});
    Title(at->children.back());
  }

 private:
  // The entry a link names, with its "#fragment" as written (a fragment's
  // letter case counts).
  std::string Page(const std::string& link) {
    const std::size_t hash = link.find('#');
    const std::string page = link.substr(0, hash);
    if (page.empty() || !IsHtmlName(page) || link.size() > kContentsMaxPageName) return {};
    const std::string entry = folder_.PageEntry(page);
    const PageInfo* info = entry.empty() ? nullptr : index_.Find(folder_, entry);
    if (!info || info->facts.redirects) return {};
    return hash == std::string::npos || hash + 1 == link.size() ? entry : entry + link.substr(hash);
  }

  const SourceFile* FileOf(const std::string& entry) const {
    const std::uint32_t place = PlaceOfEntry(folder_, entry);
    return place == kNoPage ? nullptr : &folder_.pages[place];
  }

  void Title(DraftNode& node) {
    std::string page = PagePart(node.page);
    // A file whose own name holds a "#" is a whole page, not a section of one.
    if (!FileOf(page) && FileOf(node.page)) page = node.page;
    const PageInfo* info = index_.Find(folder_, page);
    node.caption = info ? info->facts.title : std::string();
    node.titled = !node.caption.empty();
    const SourceFile* file = FileOf(page);
    const std::string relative = file ? file->relative : page;
    node.file = relative.substr(relative.rfind('/') + 1);
    if (!node.titled) node.caption = node.file;
  }

  const SourceFolder& folder_;
  const PageIndex& index_;
};

// The measure by which sources are compared. Headings and sections add nothing themselves, but
// pages below them still count.
std::size_t CountPages(const std::vector<DraftNode>& nodes) {
  std::size_t n = 0;
  for (const DraftNode& node : nodes) {
    const bool page = !node.page.empty() && !IsSection(node.page);
    n += (page ? 1 : 0) + CountPages(node.children);
  }
  return n;
}

void CollectTitled(std::vector<DraftNode>& nodes, std::vector<DraftNode*>& out) {
  for (DraftNode& node : nodes) {
    if (node.titled) out.push_back(&node);
    CollectTitled(node.children, out);
  }
}

// Sibling pages whose titles are alike (Sphinx titles every letter of its
// index "Index") are told apart by their file names: "Index (genindex-A.html)".
void NameRepeatedTitles(std::vector<DraftNode>& siblings) {
  // Counting finishes before a caption changes, so the first page of a repeated title gets its
  // file name as well.
  std::map<std::string, std::size_t> uses;
  for (const DraftNode& node : siblings)
    if (node.titled) ++uses[node.caption];
  for (DraftNode& node : siblings) {
    if (node.titled && uses[node.caption] > 1) node.caption += " (" + node.file + ")";
    NameRepeatedTitles(node.children);
  }
}

void Write(const std::vector<DraftNode>& nodes, std::size_t level, std::string& out) {
  for (const DraftNode& node : nodes) {
    std::string caption;
    // A tab or line break inside a caption would be taken for the outline's own separators.
    // Without the unsigned cast, UTF-8 bytes above 127 would turn into spaces where char is
    // signed.
    for (const char c : node.caption) caption += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    caption = std::string(TrimControl(caption));
    // Nodes below the nesting limit are written at the deepest indent allowed, beside their parent
    // instead of under it.
    out += std::string(2 * std::min(level, kMaxContentsNesting - 1), ' ');
    out += caption.empty() ? std::string("(untitled)") : caption;
    if (!node.page.empty()) out += "\t" + node.page;
    out += "\n";
    Write(node.children, level + 1, out);
  }
}

std::size_t CountNested(const std::vector<DraftNode>& nodes, std::size_t level = 0) {
  std::size_t n = 0;
  for (const DraftNode& node : nodes)
    n += (level > 0 ? 1 : 0) + CountNested(node.children, level + 1);
  return n;
}

// Since used holds whole pages, a page that a source lists just by its sections can still get its
// own line later.
struct Candidate {
  std::string source;
  std::vector<DraftNode> nodes;
  std::set<std::string> used;
};

// The manual's own trees, in order of preference (Choose takes the one that
// nests most among those listing at least half the pages): a Devhelp index,
// Javadoc's packages, the table of contents on the home page, the chain of
// next pages nested by Up links, doxygen's navigation tree.
std::vector<Candidate> Candidates(const SourceFolder& folder, const PageIndex& index,
                                  const std::string& home, const std::vector<std::string>& walk,
                                  Drafter& drafter) {
  std::vector<Candidate> out;
  std::string name;
  if (auto tree = ReadDevhelpIndex(folder, name); !tree.empty()) {
    out.push_back({"the Devhelp index " + name, {}, {}});
    out.back().nodes = drafter.FromSource(tree, out.back().used);
  }
  if (auto tree = ReadJavadocPackages(folder); !tree.empty()) {
    out.push_back({"the Javadoc packages", {}, {}});
    out.back().nodes = drafter.FromSource(tree, out.back().used);
  }
  if (auto tree = ReadHomeContents(folder, index, home); !tree.empty()) {
    out.push_back({"the table of contents on " + home, {}, {}});
    out.back().nodes = drafter.FromSource(tree, out.back().used);
  }
  if (auto chain = NextChain(folder, index, home, walk); !chain.empty()) {
    out.push_back({"the chain of next pages from " + home, {}, {}});
    out.back().nodes = drafter.FromChain(chain, out.back().used);
  }
  if (auto tree = ReadNavigationTreeData(folder, name); !tree.empty()) {
    out.push_back({"the navigation tree " + name, {}, {}});
    out.back().nodes = drafter.FromSource(tree, out.back().used);
  }
  return out;
}

// The tree that follows the manual best: of the trees that list at least
// half the pages the fullest one lists, the one with the most entries below
// another, the first of equals; else the links from the home page. How many
// pages the links reach does not count: a source names the manual's
// structure, and the pages it leaves out follow it.
Candidate Choose(std::vector<Candidate>& candidates, const std::string& home) {
  std::size_t best = 0;
  for (const Candidate& c : candidates) best = std::max(best, CountPages(c.nodes));
  Candidate* chosen = nullptr;
  for (Candidate& c : candidates)
    if (CountPages(c.nodes) >= 2 && 2 * CountPages(c.nodes) >= best &&
        (!chosen || CountNested(c.nodes) > CountNested(chosen->nodes)))
      chosen = &c;
  return chosen ? std::move(*chosen) : Candidate{"the links from " + home, {}, {}};
}

}  // namespace

// The pages PlaceMissedPages put below each page, as its last children.
void Drafter::Attach(std::vector<DraftNode>& nodes,
                     std::map<std::string, std::vector<std::string>>& below) {
  for (DraftNode& node : nodes) {
    if (const auto it = below.find(node.page); it != below.end()) {
      const std::vector<std::string> pages = std::move(it->second);
      below.erase(it);
      for (const std::string& entry : pages) {
        node.children.push_back({"", entry, false, {}, {}, {}});
        Title(node.children.back());
      }
    }
    Attach(node.children, below);
  }
}

namespace {

// A page that only sends the reader on (texinfo leaves one for each old
// node name) is no entry; it is packed, so links to it still work.
bool Redirects(const SourceFolder& folder, const PageIndex& index, const std::string& entry) {
  const PageInfo* info = index.Find(folder, entry);
  return info && info->facts.redirects;
}

}  // namespace

ContentsDraft DraftContents(const SourceFolder& folder, const PageIndex& index,
                            const std::string& home) {
  Drafter drafter(folder, index);
  std::vector<std::string> walk = LinkWalk(folder, index, home);
  std::vector<Candidate> candidates = Candidates(folder, index, home, walk, drafter);
  Candidate chosen = Choose(candidates, home);
  const bool ownTree = !chosen.nodes.empty();
  // One root that is the home page: its children are the top level.
  if (chosen.nodes.size() == 1 && chosen.nodes[0].page == home) {
    std::vector<DraftNode> kids = std::move(chosen.nodes[0].children);
    chosen.nodes[0].children.clear();
    for (DraftNode& k : kids) chosen.nodes.push_back(std::move(k));
  }
  DraftNode rest, unreached;
  if (!chosen.used.count(home)) {
    DraftNode root;
    drafter.PlaceByFolder(root, home);
    chosen.nodes.insert(chosen.nodes.begin(), std::move(root.children.back()));
    chosen.used.insert(home);
  }
  std::erase_if(walk, [&](const std::string& e) { return Redirects(folder, index, e); });
  std::map<std::string, std::vector<std::string>> below;
  PlaceMissedPages(folder, index, home, ownTree, walk, chosen.used, below);
  drafter.Attach(chosen.nodes, below);
  for (const std::string& entry : walk)
    if (chosen.used.insert(entry).second) drafter.PlaceByFolder(rest, entry);
  ContentsDraft draft;
  for (std::size_t i = 0; i < folder.pages.size(); ++i) {
    const std::string& entry = folder.pages[i].entry;
    if (index.pages[i].html && !index.pages[i].facts.redirects &&
        entry.size() <= kContentsMaxPageName && !chosen.used.count(entry)) {
      drafter.PlaceByFolder(unreached, entry);
      ++draft.unreached;
    }
  }
  for (DraftNode& n : rest.children) chosen.nodes.push_back(std::move(n));
  std::vector<DraftNode*> titled;
  CollectTitled(chosen.nodes, titled);
  CollectTitled(unreached.children, titled);
  std::vector<std::string*> captions;
  for (DraftNode* node : titled) captions.push_back(&node->caption);
  std::vector<std::string> titles;
  for (const PageInfo& info : index.pages)
    if (info.html && !info.facts.title.empty() && !info.facts.redirects)
      titles.push_back(info.facts.title);
  const PageInfo* homeInfo = index.Find(folder, home);
  draft.name = StripSharedParts(captions, titles, homeInfo ? homeInfo->facts.title : "");
  NameRepeatedTitles(chosen.nodes);
  NameRepeatedTitles(unreached.children);
  draft.source = chosen.source;
  draft.listed = chosen.used.size();
  Write(chosen.nodes, 0, draft.outline);
  if (!unreached.children.empty()) {
    draft.outline += std::string(kUnreachedHeading) + "\n";
    Write(unreached.children, 1, draft.outline);
  }
  return draft;
}

std::string HomePage(const SourceFolder& folder, const std::string& home) {
  if (!home.empty())
    if (std::string entry = folder.PageEntry(PagePart(home)); !entry.empty()) return entry;
  for (const char* name : {"INDEX.HTML", "INDEX.HTM"})
    if (folder.HasPage(name)) return name;
  // A page at the top is preferred to an earlier one in a subfolder: of A/X.HTML and Z.HTML,
  // Z.HTML is returned.
  for (const SourceFile& f : folder.pages)
    if (IsHtmlName(f.entry) && f.entry.find('/') == std::string::npos) return f.entry;
  for (const SourceFile& f : folder.pages)
    if (IsHtmlName(f.entry)) return f.entry;
  return {};
}

}  // namespace ebook::tool
