// The checks of a source folder that `check` runs and `pack` runs first:
// each problem names the file, the line where there is one, and what to do.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "PageIndex.h"
#include "SourceChecks.h"
#include "SourceFolder.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/NearestName.h"
#include "common/OrderedWork.h"
#include "delivery/CaseAliases.h"
#include "navigation/ContentsOutline.h"
#include "navigation/LinkCommands.h"
#include "settings/BookSettings.h"
#include "settings/IniText.h"

namespace ebook::tool {

namespace {

void CheckOutlineLines(const SourceFolder& f, const PageIndex& index, const std::string& file,
                       const std::string& text, Findings& out);

void CheckContents(const SourceFolder& f, const PageIndex& index, const BookSettings& s,
                   Findings& out) {
  const auto found = f.bookFiles.find("contents.txt");
  if (found == f.bookFiles.end() && f.draftContents.empty()) {
    if (s.contentsEnabled || s.ContentsOrder())
      out.Warning(BookPath(f, "contents.txt"), 0,
                  "missing, but the settings use contents (UseTOC=1 or switch 19 = 1); write "
                  "one, or let 'ebook-tool contents' write a first one");
    return;
  }
  const bool drafted = found == f.bookFiles.end();
  const std::string file = drafted ? "(drafted contents.txt)" : found->second.relative;
  if (!s.contentsEnabled)
    out.Warning(file, 0, "UseTOC is not 1 in [PFiles], so the viewer does not show these contents");
  std::string text =
      drafted ? f.draftContents : ReadRegularFile(found->second.path, MaxSourceFileBytes());
  if (StripByteOrderMark(text))
    out.Warning(file, 1,
                "begins with a UTF-8 byte-order mark, which would start the first caption; "
                "pack leaves it out");
  try {
    ParseContentsOutline(text);
  } catch (const OutlineError& e) {
    const std::string what = e.what();
    out.Error(file, e.line(), what.substr(what.find(": ") + 2));
  }
  CheckOutlineLines(f, index, file, text, out);
}

// A node's page: a command link the viewer runs, or a page of the book with
// an anchor it holds.
void CheckNodePage(const SourceFolder& f, const PageIndex& index, const std::string& file,
                   std::size_t number, const std::string& page, Findings& out) {
  if (page.find('\t') != std::string::npos) {
    out.Error(file, number,
              "holds a second TAB, so the page name is '" + page +
                  "'; keep one TAB, between the caption and the page name");
    return;
  }
  if (ParseLinkCommand(page)) {
    if (const std::string problem = CommandProblem(page); !problem.empty())
      out.Warning(file, number, page + ": " + problem);
    return;
  }
  const std::string entry = f.PageEntry(PagePart(page));
  if (entry.empty()) {
    const std::string nearest = NearestNamesText(
        PagePart(page), std::vector<std::string>(f.entries.begin(), f.entries.end()), "");
    out.Error(file, number,
              "names the page " + page + ", which is not in the book" +
                  (nearest.empty() ? std::string() : "; did you mean " + nearest + "?"));
    return;
  }
  if (const std::size_t hash = page.find('#'); hash != std::string::npos)
    if (const std::string problem = AnchorProblem(f, index, entry, page.substr(hash + 1));
        !problem.empty())
      out.Warning(file, number, page + ": " + entry + " " + problem);
}

void CheckOutlineLines(const SourceFolder& f, const PageIndex& index, const std::string& file,
                       const std::string& text, Findings& out) {
  constexpr std::size_t npos = std::string_view::npos;
  struct Line {
    std::size_t number, level;
    bool page;
  };
  std::vector<Line> nodes;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t spaces = line.find_first_not_of(' ');
    if (spaces == std::string_view::npos) continue;
    line.remove_prefix(spaces);
    std::size_t tab = line.find('\t');
    if (tab == 0) {
      out.Error(file, number,
                "begins with a TAB, so the caption is empty; indent with two spaces per level "
                "and put the TAB between the caption and the page name");
      // What follows reads as the caption and page meant, so that their own
      // faults show too.
      const std::string_view rest = line.substr(
          line.find_first_not_of('\t') == npos ? line.size() : line.find_first_not_of('\t'));
      if (rest.find('\t') != npos) line = rest, tab = line.find('\t');
    }
    const std::string page = tab == npos ? std::string() : std::string(line.substr(tab + 1));
    if (!page.empty()) CheckNodePage(f, index, file, number, page, out);
    nodes.push_back({number, spaces / 2, !page.empty()});
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].level > nodes[i].level;
    if (!nodes[i].page && !hasChildren)
      out.Warning(file, nodes[i].number,
                  "opens no page and holds none: put a TAB between the caption and the page "
                  "name");
  }
}

// Goes by the extension in any letter case, so "a.Png" counts; the answer only chooses the wording
// in CheckLinks.
bool IsPicture(const std::string& name) {
  static const char* const kinds[] = {".PNG", ".GIF", ".JPG",  ".JPEG",
                                      ".BMP", ".SVG", ".WEBP", ".ICO"};
  const std::string upper = AsciiUpper(name);
  for (const char* kind : kinds) {
    const std::string_view k(kind);
    if (upper.size() >= k.size() && upper.compare(upper.size() - k.size(), k.size(), k) == 0)
      return true;
  }
  return false;
}

// Whether `address` is a relative one that climbs out of the source folder
// from `folder` ("../std/index.html" in a manual beside others); `target`
// receives where it leads, relative to the folder's top.
bool LeavesFolder(const std::string& address, const std::string& folder, std::string& target) {
  const std::string path = PagePart(address);
  const std::size_t colon = path.find(':'), slash = path.find('/');
  if (path.empty() || path.front() == '/' || (colon != std::string::npos && colon < slash) ||
      path.find("..") == std::string::npos)
    return false;
  target = fs::path(folder.empty() ? "." : folder).append(path).lexically_normal().generic_string();
  return target.rfind("..", 0) == 0;
}

struct Missing {
  std::string key, file, reference, target;
  std::size_t line = 0, pages = 0;
  bool picture = false, outside = false;
};

// The references of one page that name no file of the book, each target
// once.
std::vector<Missing> MissingOfPage(const SourceFolder& f, const SourceFile& page,
                                   const PageInfo& info) {
  std::vector<Missing> out;
  const std::string folder = FolderOf(page.relative);
  std::set<std::string> seenHere;
  for (std::size_t k = 0; k < info.facts.references.size(); ++k) {
    const PageReference& reference = info.facts.references[k];
    // A page the reading found the reference reaches is no missing file.
    if (k < info.reaches.size() && info.reaches[k] != kNoPage) continue;
    std::string target = ResolveReference(reference.address, folder);
    const bool outside = target.empty() && LeavesFolder(reference.address, folder, target);
    std::string key = (outside ? "../" : "") + AsciiUpper(target);
    if (target.empty() || f.HasPage(target) || f.leftOut.count(key) || !seenHere.insert(key).second)
      continue;
    const bool picture = IsPicture(target);
    out.push_back({std::move(key), page.relative, reference.address, std::move(target),
                   reference.line, 0, picture, outside});
  }
  return out;
}

// One warning per missing file, at its first mention, counting the others:
// a manual that links a missing index from every page says so once. The
// pages are looked at on every core and their findings taken in page order.
void CheckLinks(const SourceFolder& f, const PageIndex& index, Findings& out) {
  std::vector<Missing> missing;
  std::map<std::string, std::size_t> byTarget;  // upper-case target -> index in missing
  RunOrdered<std::vector<Missing>>(
      std::min(f.pages.size(), index.pages.size()), OrderedOptions(),
      [&] { return [&](std::size_t i) { return MissingOfPage(f, f.pages[i], index.pages[i]); }; },
      [&](std::size_t i, std::vector<Missing>&& page) {
        const PageInfo& info = index.pages[i];
        if (!info.error.empty()) out.Error(f.pages[i].relative, 0, "cannot be read: " + info.error);
        for (Missing& m : page) {
          const auto [at, added] = byTarget.emplace(m.key, missing.size());
          if (added) missing.push_back(std::move(m));
          ++missing[at->second].pages;
        }
        return true;
      });
  for (const Missing& m : missing) {
    // A reference that reads as a file of the book but leads elsewhere from
    // its page (a folder level written twice, as doxygen does) names the
    // file it leads to.
    std::string named = m.reference;
    const std::string fromTop = ResolveReference(m.reference, "");
    if (!fromTop.empty() && f.HasPage(fromTop)) named += " (" + m.target + " from here)";
    std::string message = m.outside ? (m.picture ? "shows the picture " : "links to ") + named +
                                          ", outside the source folder: the book has no such file"
                          : m.picture ? "shows the picture " + named + ", which is missing"
                                      : "links to " + named + ", which is not in the book";
    if (!m.outside) message += NearestPageHint(f, m.target);
    if (m.pages > 1) message += OthersDoToo(m.pages - 1, "page", "pages");
    out.Warning(m.file, m.line, message);
  }
}

// A program among the pages is most often an earlier book packed into the
// source folder, which would grow every book made after it. Each file's head
// is read on every core, a manual's thousands of opens being the cost.
bool IsProgram(const SourceFile& page) {
  std::ifstream file(page.path, std::ios::binary);
  if (!file) return false;
  char head[4] = {};
  file.read(head, sizeof head);
  const std::size_t n = static_cast<std::size_t>(file.gcount());
  return n == 4 && std::string_view(head, 4) ==
                       "\x7f"
                       "ELF";
}

void CheckPrograms(const SourceFolder& f, Findings& out) {
  RunOrdered<bool>(
      f.pages.size(), OrderedOptions(),
      [&] { return [&](std::size_t i) { return IsProgram(f.pages[i]); }; },
      [&](std::size_t i, bool program) {
        if (program)
          out.Warning(f.pages[i].relative, 0,
                      "a program (an earlier book?) that becomes a page of this book; move it "
                      "out of the source folder");
        return true;
      });
}

}  // namespace

// Falls back to _book when no book folder was found, so a message can still say where a missing
// file belongs.
std::string BookPath(const SourceFolder& f, const char* name) {
  return (f.bookFolder.empty() ? std::string("_book") : f.bookFolder) + "/" + name;
}

void CheckSourceFolder(const SourceFolder& folder, const PageIndex& index, Findings& findings) {
  BookSettings settings;
  const std::string text = ReadSettingsText(folder, findings);
  CheckSettings(folder, text, settings, findings);
  CheckContents(folder, index, settings, findings);
  CheckKeywordIndex(folder, findings);
  CheckBookFiles(folder, findings);
  CheckLinks(folder, index, findings);
  CheckLinkTargets(folder, index, findings);
  CheckPrograms(folder, findings);
}

}  // namespace ebook::tool
