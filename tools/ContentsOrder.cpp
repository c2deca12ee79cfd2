// The orders a manual's pages give by themselves: the chain of
// <link rel="next"> and the links followed breadth first; and the captions'
// shared part.

#include "ContentsOrder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "ContentsDraft.h"
#include "common/AsciiText.h"
#include "delivery/CaseAliases.h"

namespace ebook::tool {

namespace {

constexpr std::size_t kMaxChainDepth = 32;

const std::string* RelationOf(const PageInfo& info, std::string_view rel) {
  for (const PageRelation& r : info.facts.relations)
    if (r.rel == rel) return &r.address;
  return nullptr;
}

bool IsIndexName(const std::string& relative) {
  const std::string name = AsciiLower(relative.substr(relative.rfind('/') + 1));
  return name == "index.html" || name == "index.htm";
}

// The folder's index page, when the chain has passed it: `at` maps entries
// to their place in the chain.
std::optional<std::size_t> IndexOf(const SourceFolder& folder, const std::string& inFolder,
                                   const std::map<std::string, std::size_t>& at) {
  for (const char* name : {"INDEX.HTML", "INDEX.HTM"}) {
    const std::string entry = (inFolder.empty() ? "" : AsciiUpper(inFolder) + "/") + name;
    if (const auto found = at.find(entry); found != at.end() && folder.HasPage(entry))
      return found->second;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ChainPage> NextChain(const SourceFolder& folder, const PageIndex& index,
                                 const std::string& home) {
  std::vector<ChainPage> chain;
  std::map<std::string, std::size_t> at;  // entry -> place in the chain
  std::string entry = home;
  while (!entry.empty() && !at.count(entry)) {
    const PageInfo* info = index.Find(folder, entry);
    if (!info || !info->html) break;
    const SourceFile& file = *std::find_if(folder.pages.begin(), folder.pages.end(),
                                           [&](const SourceFile& f) { return f.entry == entry; });
    ChainPage page{entry, file.relative, kNoParent};
    const std::string from = FolderOf(file.relative);
    if (const std::string* up = RelationOf(*info, "up")) {
      const auto found = at.find(AsciiUpper(ResolveReference(*up, from)));
      if (found != at.end()) page.parent = found->second;
    } else if (!IsIndexName(file.relative)) {
      page.parent = IndexOf(folder, from, at).value_or(kNoParent);
    } else if (!from.empty()) {
      page.parent = IndexOf(folder, FolderOf(from), at).value_or(kNoParent);
    }
    if (page.parent == 0) page.parent = kNoParent;  // beside the home page, not below it
    if (page.parent != kNoParent && chain[page.parent].depth + 1 < kMaxChainDepth)
      page.depth = chain[page.parent].depth + 1;
    else
      page.parent = kNoParent;
    at[entry] = chain.size();
    chain.push_back(page);
    const std::string* next = RelationOf(*info, "next");
    entry = next ? AsciiUpper(ResolveReference(*next, from)) : std::string();
  }
  if (chain.size() < 2) chain.clear();
  return chain;
}

std::vector<std::string> LinkWalk(const SourceFolder& folder, const PageIndex& index,
                                  const std::string& home) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  std::deque<std::string> queue;
  auto reach = [&](const std::string& entry) {
    const PageInfo* info = index.Find(folder, entry);
    if (info && info->html && seen.insert(entry).second) queue.push_back(entry);
  };
  reach(home);
  while (!queue.empty()) {
    const std::string entry = queue.front();
    queue.pop_front();
    order.push_back(entry);
    const std::string from = FolderOf(entry);
    for (const PageReference& r : index.Find(folder, entry)->facts.references)
      if (const std::string target = ResolveReference(r.address, from); !target.empty())
        reach(AsciiUpper(target));
  }
  return order;
}

void StripSharedParts(std::vector<std::string*>& captions) {
  static constexpr std::string_view kSeparators[] = {
      " \xE2\x80\x94 ", " \xE2\x80\x93 ", " - ", " | ", ": ", " :: "};
  std::map<std::string, std::size_t> suffixes, prefixes;
  for (const std::string* c : captions)
    for (std::string_view sep : kSeparators) {
      if (const auto at = c->rfind(sep); at != std::string::npos && at > 0)
        ++suffixes[c->substr(at)];
      if (const auto at = c->find(sep); at != std::string::npos && at + sep.size() < c->size())
        ++prefixes[c->substr(0, at + sep.size())];
    }
  auto most = [&](const std::map<std::string, std::size_t>& counts) {
    std::pair<std::string, std::size_t> best;
    for (const auto& [part, n] : counts)
      if (n > best.second || (n == best.second && part.size() > best.first.size()))
        best = {part, n};
    return best.second >= 2 && 2 * best.second >= captions.size() ? best.first : std::string();
  };
  const std::string suffix = most(suffixes), prefix = most(prefixes);
  for (std::string* c : captions) {
    if (!suffix.empty() && c->size() > suffix.size() && c->ends_with(suffix))
      c->resize(c->size() - suffix.size());
    if (!prefix.empty() && c->size() > prefix.size() && c->starts_with(prefix))
      c->erase(0, prefix.size());
  }
}

}  // namespace ebook::tool
