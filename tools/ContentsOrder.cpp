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

// The path of the file that gives `entry`, or `entry` itself.
std::string RelativeOfEntry(const SourceFolder& folder, const std::string& entry) {
  const auto it =
      std::lower_bound(folder.pages.begin(), folder.pages.end(), entry,
                       [](const SourceFile& f, const std::string& e) { return f.entry < e; });
  return it != folder.pages.end() && it->entry == entry ? it->relative : entry;
}

}  // namespace

namespace {

// Builds the chain link by link, nesting each page as it comes.
class ChainBuilder {
 public:
  ChainBuilder(const SourceFolder& folder, const PageIndex& index)
      : folder_(folder), index_(index) {}

  // Follows rel="next" from `entry`; returns the address of the first next
  // page that is not in the folder ("" at the chain's true end).
  std::string Follow(std::string entry) {
    while (!entry.empty() && !at_.count(entry)) {
      const PageInfo* info = index_.Find(folder_, entry);
      if (!info || !info->html) return entry;
      Add(entry, *info);
      const std::string* next = RelationOf(*info, "next");
      entry = next ? Entry(ResolveReference(*next, FolderOf(RelativeOf(entry)))) : std::string();
    }
    return {};
  }

  bool Has(const std::string& entry) const { return at_.count(entry) > 0; }
  std::vector<ChainPage> chain;

 private:
  void Add(const std::string& entry, const PageInfo& info) {
    ChainPage page{entry, RelativeOf(entry), kNoParent, 0};
    const std::string from = FolderOf(page.relative);
    if (const std::string* up = RelationOf(info, "up")) {
      const auto found = at_.find(Entry(ResolveReference(*up, from)));
      if (found != at_.end()) page.parent = found->second;
    } else if (!IsIndexName(page.relative)) {
      page.parent = IndexOf(folder_, from, at_).value_or(kNoParent);
    } else if (!from.empty()) {
      page.parent = IndexOf(folder_, FolderOf(from), at_).value_or(kNoParent);
    }
    if (page.parent == 0) page.parent = kNoParent;  // beside the home page, not below it
    if (page.parent != kNoParent && chain[page.parent].depth + 1 < kMaxChainDepth)
      page.depth = chain[page.parent].depth + 1;
    else
      page.parent = kNoParent;
    at_[entry] = chain.size();
    chain.push_back(page);
  }

  // The entry a folder path names; a path that names no page stays as it
  // is, upper-cased, so a chain broken there can go on after it.
  std::string Entry(const std::string& path) const {
    const std::string entry = folder_.PageEntry(path);
    return entry.empty() ? AsciiUpper(path) : entry;
  }

  std::string RelativeOf(const std::string& entry) const { return RelativeOfEntry(folder_, entry); }

  const SourceFolder& folder_;
  const PageIndex& index_;
  std::map<std::string, std::size_t> at_;  // entry -> place in the chain
};

}  // namespace

std::vector<ChainPage> NextChain(const SourceFolder& folder, const PageIndex& index,
                                 const std::string& home, const std::vector<std::string>& walk) {
  // Chains start at the home page and at pages with a next page but no
  // previous one (in the order links reach them); a chain broken by a
  // missing page goes on at the page whose rel="prev" names that page.
  std::vector<std::string> heads{home};
  std::map<std::string, std::string> afterMissing;  // missing page -> page that follows it
  for (const std::string& entry : walk) {
    const PageInfo& info = *index.Find(folder, entry);
    if (!RelationOf(info, "next")) continue;
    const std::string* prev = RelationOf(info, "prev");
    const std::string before = prev ? AsciiUpper(ResolveReference(*prev, FolderOf(entry))) : "";
    if (!prev)
      heads.push_back(entry);
    else if (!before.empty() && !folder.HasPage(before))
      afterMissing.emplace(before, entry);
  }
  ChainBuilder builder(folder, index);
  for (const std::string& head : heads) {
    std::string missing = builder.Follow(head);
    for (auto it = afterMissing.find(missing); !missing.empty() && it != afterMissing.end();
         it = afterMissing.find(missing)) {
      const std::string next = it->second;
      afterMissing.erase(it);
      missing = builder.Follow(next);
    }
  }
  if (builder.chain.size() < 2) builder.chain.clear();
  return std::move(builder.chain);
}

std::vector<std::string> LinkWalk(const SourceFolder& folder, const PageIndex& index,
                                  const std::string& home) {
  std::vector<std::string> order;
  std::vector<bool> seen(index.pages.size());
  std::deque<std::uint32_t> queue;
  auto reach = [&](std::uint32_t page) {
    if (page < index.pages.size() && index.pages[page].html && !seen[page]) {
      seen[page] = true;
      queue.push_back(page);
    }
  };
  reach(PlaceOfEntry(folder, AsciiUpper(home)));
  while (!queue.empty()) {
    const std::uint32_t page = queue.front();
    queue.pop_front();
    order.push_back(folder.pages[page].entry);
    for (const std::uint32_t target : index.pages[page].reaches) reach(target);
  }
  return order;
}

namespace {

// Where a caption may carry the manual's name: after or before one of the
// separators, or in the parentheses that close it ("Types (Some Manual)").
struct NamePart {
  std::string text;  // as it stands in the caption, separator included
  bool suffix = false;
};

// `whole`: the title may be the name alone (the home page's "Gtk – 4.0"
// beside "Gtk – 4.0: Button"), and counts for it too.
void NameParts(const std::string& c, bool whole, std::vector<NamePart>& out) {
  static constexpr std::string_view kSeparators[] = {
      " \xE2\x80\x94 ", " \xE2\x80\x93 ", " - ", " | ", ": ", " :: "};
  for (std::string_view sep : kSeparators) {
    for (auto at = c.find(sep); at != std::string::npos; at = c.find(sep, at + 1)) {
      if (at > 0) out.push_back({c.substr(at), true});
      if (at + sep.size() < c.size()) out.push_back({c.substr(0, at + sep.size()), false});
    }
    if (!whole) continue;
    out.push_back({c + std::string(sep), false});
    out.push_back({std::string(sep) + c, true});
  }
  if (whole) out.push_back({" (" + c + ")", true});
  if (c.size() < 3 || c.back() != ')') return;
  std::size_t depth = 0, at = c.size();
  while (at-- > 0) {
    depth += c[at] == ')' ? 1 : 0;
    if (c[at] == '(' && --depth == 0) break;
  }
  if (at != std::string::npos && at > 1 && c[at - 1] == ' ')
    out.push_back({c.substr(at - 1), true});
}

// The name a part holds: without its separator or parentheses.
std::string NameIn(const NamePart& part) {
  std::string_view name = part.text;
  if (part.suffix && name.ends_with(")") && name.starts_with(" (")) {
    name = name.substr(2, name.size() - 3);
  } else {
    static constexpr std::string_view kMarks = " \xE2\x80\x94\x93-|:";
    const auto cut = part.suffix ? name.find_first_not_of(kMarks) : name.find_last_not_of(kMarks);
    if (cut == std::string_view::npos) return {};
    name = part.suffix ? name.substr(cut) : name.substr(0, cut + 1);
  }
  return std::string(name);
}

}  // namespace

std::string StripSharedParts(std::vector<std::string*>& captions,
                             const std::vector<std::string>& titles, const std::string& home) {
  std::map<std::pair<bool, std::string>, std::size_t> counts;
  std::vector<NamePart> parts;
  for (const std::string* c : captions) {
    if (!titles.empty()) break;
    parts.clear();
    NameParts(*c, false, parts);
    std::set<std::pair<bool, std::string>> once;
    for (const NamePart& p : parts)
      if (once.emplace(p.suffix, p.text).second) ++counts[{p.suffix, p.text}];
  }
  for (const std::string& c : titles) {
    parts.clear();
    NameParts(c, !home.empty() && c == home, parts);
    std::set<std::pair<bool, std::string>> once;
    for (const NamePart& p : parts)
      if (once.emplace(p.suffix, p.text).second) ++counts[{p.suffix, p.text}];
  }
  // The part most captions share; of parts shared alike, the longest.
  NamePart best;
  std::size_t uses = 0;
  for (const auto& [part, n] : counts)
    if (n > uses || (n == uses && part.second.size() > best.text.size())) {
      best = {part.second, part.first};
      uses = n;
    }
  // Half the titles share it; or, where other pages (man pages, a second
  // manual) stand beside, a fifth when the home page's title names it too.
  const std::size_t all = titles.empty() ? captions.size() : titles.size();
  const bool named = !home.empty() && home.find(NameIn(best)) != std::string::npos;
  if (uses < 2 || (2 * uses < all && !(named && uses >= 3 && 5 * uses >= all))) return {};
  for (std::string* c : captions) {
    if (c->size() <= best.text.size()) continue;
    if (best.suffix && c->ends_with(best.text)) c->resize(c->size() - best.text.size());
    if (!best.suffix && c->starts_with(best.text)) c->erase(0, best.text.size());
  }
  return NameIn(best);
}

}  // namespace ebook::tool
