#include "MissedPages.h"

#include <cctype>
#include <tuple>

#include "common/AsciiText.h"
#include "delivery/CaseAliases.h"

namespace ebook::tool {

namespace {

constexpr std::size_t kMaxFollowDepth = 16;  // pages that follow deeper stay at the top

// The words of a page's name: "METHOD.WINDOW.SET_TITLE.HTML" gives METHOD,
// WINDOW, SET, TITLE.
std::set<std::string> NameWords(const std::string& entry) {
  std::set<std::string> words;
  std::string word;
  for (const char c : entry.substr(entry.rfind('/') + 1) + ".") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      if (word != "HTML" && word != "HTM") words.insert(word);
      word.clear();
    }
  }
  return words;
}

// Of the pages of the tree that link to `entry` (else of the pages placed
// below them), the one whose name shares most words with its name (a
// method's page goes below its class's), the first reached of equals; ""
// when none shares a word (an index every page links to stays on top).
std::string BestLinker(const std::string& entry, const std::vector<std::string>& linkers,
                       const std::set<std::string>& tree, const std::set<std::string>& placed,
                       const std::string& home) {
  const std::set<std::string> words = NameWords(entry);
  std::string best;
  for (const bool ofTree : {true, false}) {
    std::size_t most = 0;
    for (const std::string& from : linkers) {
      if (from == home || from == entry || !placed.count(from) || tree.count(from) != ofTree)
        continue;
      std::size_t shared = 0;
      for (const std::string& w : NameWords(from)) shared += words.count(w);
      if (shared > most) std::tie(best, most) = std::pair(from, shared);
    }
    if (!best.empty()) break;
  }
  return best;
}

}  // namespace

void PlaceMissedPages(const SourceFolder& folder, const PageIndex& index, const std::string& home,
                      bool ownTree, const std::vector<std::string>& walk,
                      std::set<std::string>& used,
                      std::map<std::string, std::vector<std::string>>& below) {
  std::map<std::string, std::vector<std::string>> linkers;  // missed page -> pages linking to it
  for (const std::string& entry : walk)
    if (!used.count(entry)) linkers[entry];
  if (ownTree)
    for (const std::string& entry : walk)
      for (const std::uint32_t page : index.Find(folder, entry)->spelled) {
        const auto it = page == kNoPage ? linkers.end() : linkers.find(folder.pages[page].entry);
        if (it != linkers.end() && (it->second.empty() || it->second.back() != entry))
          it->second.push_back(entry);
      }
  std::map<std::string, std::size_t> depth;  // of pages placed here
  const std::set<std::string> tree = used;
  for (const std::string& entry : walk) {
    if (used.count(entry)) continue;
    std::string up;
    for (const PageRelation& r : index.Find(folder, entry)->facts.relations)
      if (r.rel == "up")
        up = folder.PageEntry(PagePart(ResolveReference(r.address, FolderOf(entry))));
    if (up.empty() && ownTree) up = BestLinker(entry, linkers[entry], tree, used, home);
    if (up.empty() || up == home || !used.count(up)) continue;
    const auto d = depth.find(up);
    const std::size_t at = d == depth.end() ? 1 : d->second + 1;
    if (at > kMaxFollowDepth) continue;
    depth[entry] = at;
    below[up].push_back(entry);
    used.insert(entry);
  }
}

}  // namespace ebook::tool
