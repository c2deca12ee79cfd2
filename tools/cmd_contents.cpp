// ebook-tool contents SRC: a first contents outline for a source folder. The
// home page comes first, then the pages in the order the book's own links
// reach them (breadth first, each page once), captioned by their <title> and
// nested by folder; the pages no link reaches come last, under a heading.

#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <set>

#include "SourceFolder.h"
#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "delivery/CaseAliases.h"
#include "navigation/TocStream.h"
#include "settings/BookSettings.h"

namespace ebook::tool {

namespace {

constexpr char kUnreachedHeading[] = "Pages no link reaches";

bool IsHtmlPage(const std::string& entry) {
  const auto dot = entry.rfind('.');
  return dot != std::string::npos && (entry.substr(dot) == ".HTM" || entry.substr(dot) == ".HTML");
}

// The text of the page's <title>, blanks collapsed and the common entities
// decoded; "" when there is none.
std::string TitleOf(const std::string& html) {
  const std::string lower = AsciiLower(html);
  const auto open = lower.find("<title");
  if (open == std::string::npos) return {};
  const auto begin = lower.find('>', open);
  const auto end = lower.find("</title", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  static const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"}, {"&lt;", "<"},
                                                                 {"&gt;", ">"},  {"&quot;", "\""},
                                                                 {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string title;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const char c = html[i];
    if (static_cast<unsigned char>(c) <= 32) {
      if (!title.empty() && title.back() != ' ') title += ' ';
      continue;
    }
    bool decoded = false;
    if (c == '&')
      for (const auto& [entity, text] : entities)
        if (lower.compare(i, std::string_view(entity).size(), entity) == 0) {
          title += text;
          i += std::string_view(entity).size() - 1;
          decoded = true;
          break;
        }
    if (!decoded) title += c;
  }
  return std::string(TrimControl(title));
}

struct OutlineNode {
  std::string caption, page;
  std::vector<OutlineNode> children;
  std::map<std::string, std::size_t> folders;  // folder name -> index in children
};

// Adds the page below the folder headings of its path, made on first use.
void Place(OutlineNode& root, const SourceFile& file, const std::string& caption) {
  OutlineNode* at = &root;
  std::string_view rest = file.relative;
  for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string folder(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
    auto [it, added] = at->folders.emplace(folder, at->children.size());
    if (added) at->children.push_back({folder, "", {}, {}});
    at = &at->children[it->second];
  }
  at->children.push_back({caption, file.entry, {}, {}});
}

void Write(const OutlineNode& node, std::size_t level, std::string& out) {
  for (const OutlineNode& child : node.children) {
    out += std::string(2 * std::min(level, kMaxTocNesting - 1), ' ') + child.caption;
    if (!child.page.empty()) out += "\t" + child.page;
    out += "\n";
    Write(child, level + 1, out);
  }
}

std::string MakeOutline(const SourceFolder& folder, const std::string& home,
                        std::size_t& reachedCount, std::size_t& unreachedCount) {
  std::map<std::string, const SourceFile*> pages;  // the HTML pages by entry name
  for (const SourceFile& f : folder.pages)
    if (IsHtmlPage(f.entry) && f.entry.size() <= kTocMaxPageName) pages[f.entry] = &f;

  OutlineNode reached, unreached;
  std::set<std::string> seen;
  std::deque<std::string> queue;
  auto reach = [&](const std::string& entry) {
    if (pages.count(entry) && seen.insert(entry).second) queue.push_back(entry);
  };
  reach(home);
  while (!queue.empty()) {
    const SourceFile& file = *pages[queue.front()];
    queue.pop_front();
    const std::string html = ReadRegularFile(file.path, MaxSourceFileBytes());
    const std::string title = TitleOf(html);
    Place(reached, file, title.empty() ? Utf8Of(file.path.filename()) : title);
    ++reachedCount;
    const auto slash = file.relative.rfind('/');
    const std::string from = slash == std::string::npos ? "" : file.relative.substr(0, slash);
    for (const std::string& reference : FindReferences(html, true))
      if (const std::string target = ResolveReference(reference, from); !target.empty())
        reach(AsciiUpper(target));
  }
  for (const auto& [entry, file] : pages) {
    if (seen.count(entry)) continue;
    const std::string title = TitleOf(ReadRegularFile(file->path, MaxSourceFileBytes()));
    Place(unreached, *file, title.empty() ? Utf8Of(file->path.filename()) : title);
    ++unreachedCount;
  }
  std::string out;
  Write(reached, 0, out);
  if (!unreached.children.empty()) {
    out += std::string(kUnreachedHeading) + "\n";
    Write(unreached, 1, out);
  }
  return out;
}

// The page the book opens: home when it names a page, else an index page.
std::string HomePage(const SourceFolder& folder, const BookSettings& settings) {
  if (folder.HasPage(PagePart(settings.home))) return AsciiUpper(PagePart(settings.home));
  for (const char* name : {"INDEX.HTM", "INDEX.HTML"})
    if (folder.HasPage(name)) return name;
  for (const SourceFile& f : folder.pages)
    if (IsHtmlPage(f.entry)) return f.entry;
  return {};
}

}  // namespace

int CmdContents(const Args& args) {
  constexpr char kSynopsis[] = "contents SRC [--stdout]";
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--stdout"))
    return Usage(kSynopsis);
  const bool toStdout = args.size() == 2;
  const fs::path src = PathFromUtf8(args[0]);
  if (!fs::is_directory(src)) {
    Fail("cannot open source folder " + Utf8Of(src));
    return kNoInput;
  }
  try {
    Findings ignored;  // check reports these
    const SourceFolder folder = ScanSourceFolder(src, {}, ignored);
    const std::string bookFolder = folder.bookFolder.empty() ? "_book" : folder.bookFolder;
    if (!toStdout && folder.bookFiles.count("contents.txt")) {
      Fail(folder.bookFiles.at("contents.txt").relative +
           " exists already; delete it first, or see a proposal with --stdout");
      return kNotFound;
    }
    const BookSettings settings = ReadBookSettings(ReadSettingsText(folder, ignored));
    const std::string home = HomePage(folder, settings);
    if (home.empty()) {
      Fail(Utf8Of(src) + " holds no HTML page");
      return kNotFound;
    }
    std::size_t reached = 0, unreached = 0;
    const std::string outline = MakeOutline(folder, home, reached, unreached);
    if (toStdout) {
      std::fwrite(outline.data(), 1, outline.size(), stdout);
      return kOk;
    }
    WriteFileBelow(src, bookFolder + "/contents.txt", outline);
    std::fprintf(stderr, "wrote %s: %zu pages from %s on, %zu that no link reaches\n",
                 Utf8Of(src / PathFromUtf8(bookFolder) / "contents.txt").c_str(), reached,
                 home.c_str(), unreached);
    if (!settings.useTOC)
      std::fprintf(stderr, "set UseTOC=1 in [PFiles] of settings.ini to show the contents\n");
    return kOk;
  } catch (const std::exception& e) {
    return FailWith(e.what(), e);
  }
}

}  // namespace ebook::tool
