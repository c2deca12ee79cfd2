// What a link reaches beyond its page: the anchor after "#", or the command
// of a command link. Checked in pages and in the contents alike.

#include <algorithm>
#include <map>
#include <vector>

#include "PageIndex.h"
#include "SourceChecks.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/NearestName.h"
#include "common/OrderedWork.h"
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
  // A browser looks for the fragment as written before its decoded form, so
  // an id that itself holds "%28" (C# doc tools write them) is reached too.
  for (const std::string_view name : {std::string_view(anchor), fragment})
    if (HasAnchor(*info, name)) return {};
  const std::string nearest = NearestNamesText(anchor, anchors);
  return "has no anchor '" + anchor + "', so the page opens at its top" +
         (nearest.empty() ? std::string() : "; did you mean " + nearest + "?");
}

std::string NearestPageHint(const SourceFolder& f, const std::string& target) {
  // Slips are made in a name, rarely in its folder: the pages beside it.
  const std::string folder = AsciiUpper(FolderOf(target));
  std::vector<std::string> beside;
  for (const std::string& entry : f.entries)
    if (FolderOf(entry) == folder) beside.push_back(entry);
  const std::string nearest = NearestNamesText(AsciiUpper(target), beside, "");
  return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

namespace {

// One warning per missing anchor or unknown command, at its first mention,
// counting the other links: a manual that links a missing anchor from every
// page says so once.
class LinkTargetWarnings {
 public:
  void Note(const std::string& key, const std::string& file, std::size_t line,
            std::string message) {
    const auto [at, added] = byKey_.emplace(key, warnings_.size());
    if (added) warnings_.push_back({file, line, std::move(message), 0});
    ++warnings_[at->second].links;
  }
  void Report(Findings& out) const {
    for (const Warning& w : warnings_)
      out.Warning(
          w.file, w.line,
          w.message + (w.links > 1 ? OthersDoToo(w.links - 1, "link", "links") : std::string()));
  }

 private:
  struct Warning {
    std::string file;
    std::size_t line;
    std::string message;
    std::size_t links;
  };
  std::map<std::string, std::size_t> byKey_;
  std::vector<Warning> warnings_;
};

struct LinkNote {
  std::string key;
  std::size_t line;
  std::string message;
};

// What one page's links reach that is not there; `anchorProblems` keeps
// each missing entry#fragment's AnchorProblem, whose nearest anchor is
// costly, where many links name it (found anchors are quick to look up).
std::vector<LinkNote> LinkNotesOfPage(const SourceFolder& f, const PageIndex& index,
                                      const SourceFile& page, const PageInfo& info,
                                      std::map<std::string, std::string>& anchorProblems) {
  std::vector<LinkNote> notes;
  const std::string folder = FolderOf(page.relative);
  for (const PageReference& reference : info.facts.references) {
    const std::string& address = reference.address;
    if (const auto command = ParseLinkCommand(address)) {
      if (const std::string problem = CommandProblem(address); !problem.empty())
        notes.push_back(
            {"\n" + command->word, reference.line, "links to " + address + ": " + problem});
      continue;
    }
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
    const std::string fragment = address.substr(hash + 1);
    const std::string key = entry + "#" + fragment;
    auto known = anchorProblems.find(key);
    if (known == anchorProblems.end()) {
      std::string problem = AnchorProblem(f, index, entry, fragment);
      if (problem.empty()) continue;
      known = anchorProblems.emplace(key, std::move(problem)).first;
    }
    notes.push_back(
        {key, reference.line, "links to " + address + ", but " + entry + " " + known->second});
  }
  return notes;
}

}  // namespace

// The pages are looked at on every core, each worker keeping the anchors it
// has looked up, and their notes taken in page order.
void CheckLinkTargets(const SourceFolder& f, const PageIndex& index, Findings& out) {
  LinkTargetWarnings warnings;
  RunOrdered<std::vector<LinkNote>>(
      std::min(f.pages.size(), index.pages.size()), OrderedOptions(),
      [&] {
        return [&, anchorProblems = std::map<std::string, std::string>()](std::size_t i) mutable {
          return LinkNotesOfPage(f, index, f.pages[i], index.pages[i], anchorProblems);
        };
      },
      [&](std::size_t i, std::vector<LinkNote>&& notes) {
        for (LinkNote& note : notes)
          warnings.Note(note.key, f.pages[i].relative, note.line, std::move(note.message));
        return true;
      });
  warnings.Report(out);
}

}  // namespace ebook::tool
