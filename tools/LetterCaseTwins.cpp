#include "LetterCaseTwins.h"

#include "delivery/CaseAliases.h"

namespace ebook::tool {

std::map<std::string, std::string> TwinRewrites(const SourceFolder& folder, const SourceFile& page,
                                                const PageInfo& info) {
  std::map<std::string, std::string> out;
  if (folder.renamedTwins.empty()) return out;
  const std::string from = FolderOf(page.relative);
  for (const PageReference& r : info.facts.references) {
    const auto twin = folder.renamedTwins.find(ResolveReference(r.address, from));
    if (twin == folder.renamedTwins.end()) continue;
    // Only the file name changes: the address keeps its folders and fragment.
    const std::size_t end = std::min(r.address.find_first_of("?#"), r.address.size());
    const std::size_t start = r.address.rfind('/', end == 0 ? 0 : end - 1);
    const std::size_t name = start == std::string::npos || start >= end ? 0 : start + 1;
    const std::string& renamed = twin->second;
    out[r.address] =
        r.address.substr(0, name) + renamed.substr(renamed.rfind('/') + 1) + r.address.substr(end);
  }
  return out;
}

namespace {

bool OpensValue(char c) { return c == '"' || c == '\'' || c == '=' || c == '(' || c <= ' '; }
bool ClosesValue(char c) {
  return c == '"' || c == '\'' || c == ')' || c == '>' || c == ',' || c <= ' ';
}

}  // namespace

std::string RewriteAddresses(const std::string& text,
                             const std::map<std::string, std::string>& rewrites) {
  std::string out = text;
  for (const auto& [address, renamed] : rewrites) {
    if (address.empty()) continue;
    std::string next;
    std::size_t done = 0;
    for (std::size_t at = out.find(address); at != std::string::npos;
         at = out.find(address, at + address.size())) {
      const std::size_t after = at + address.size();
      if ((at > 0 && !OpensValue(out[at - 1])) || (after < out.size() && !ClosesValue(out[after])))
        continue;
      next.append(out, done, at - done);
      next += renamed;
      done = after;
    }
    next.append(out, done, std::string::npos);
    out = std::move(next);
  }
  return out;
}

}  // namespace ebook::tool
