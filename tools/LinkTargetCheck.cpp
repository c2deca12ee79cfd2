// What a link reaches beyond its page: the anchor after "#", or the command
// of a command link. Checked in pages and in the contents alike.

#include <algorithm>

#include "PageIndex.h"
#include "SourceChecks.h"
#include "common/AsciiText.h"
#include "common/NearestName.h"
#include "common/PercentDecode.h"
#include "delivery/CaseAliases.h"
#include "navigation/LinkCommands.h"

namespace ebook::tool {

std::string CommandProblem(std::string_view reference) {
  const auto command = ParseLinkCommand(reference);
  if (!command || IsKnownCommandWord(command->word)) return {};
  std::string known;
  for (std::string_view word : KnownCommandWords()) known += " " + std::string(word);
  return "the viewer knows no command #DO#" + command->word +
         ", so the link does nothing; the commands are" + known;
}

std::string AnchorProblem(const SourceFolder& f, const PageIndex& index, const std::string& entry,
                          std::string_view fragment) {
  const std::string anchor = PercentDecode(fragment);
  // "#" and "#top" reach the top of any page.
  if (anchor.empty() || EqualsIgnoringAsciiCase(anchor, "top")) return {};
  const PageInfo* info = index.Find(f, entry);
  if (!info || !info->html) return {};
  const auto& anchors = info->facts.anchors;
  if (std::find(anchors.begin(), anchors.end(), anchor) != anchors.end()) return {};
  const std::string nearest = NearestName(anchor, anchors);
  return "has no anchor '" + anchor + "', so the page opens at its top" +
         (nearest.empty() ? std::string() : "; did you mean '" + nearest + "'?");
}

void CheckLinkTargets(const SourceFolder& f, const PageIndex& index, Findings& out) {
  for (std::size_t i = 0; i < f.pages.size() && i < index.pages.size(); ++i) {
    const SourceFile& page = f.pages[i];
    const std::string folder = FolderOf(page.relative);
    for (const PageReference& reference : index.pages[i].facts.references) {
      const std::string& address = reference.address;
      if (const std::string problem = CommandProblem(address); !problem.empty()) {
        out.Warning(page.relative, reference.line, "links to " + address + ": " + problem);
        continue;
      }
      if (ParseLinkCommand(address)) continue;
      const std::size_t hash = address.find('#');
      if (hash == std::string::npos) continue;
      const std::string path = PagePart(address);
      std::string entry;
      if (path.empty()) {
        entry = page.entry;  // "#x": this page
      } else {
        const std::string target = ResolveReference(path, folder);
        if (target.empty()) continue;  // a scheme, or leads nowhere: not a page of the book
        entry = f.PageEntry(target);
        if (entry.empty()) continue;  // a missing page is reported with the links
      }
      const std::string problem = AnchorProblem(f, index, entry, address.substr(hash + 1));
      if (!problem.empty())
        out.Warning(page.relative, reference.line,
                    "links to " + address + ", but " + entry + " " + problem);
    }
  }
}

}  // namespace ebook::tool
