#include "IndexSources.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "IndexPages.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/FileIo.h"
#include "common/OrderedWork.h"
#include "common/TextEncoding.h"

namespace ebook::tool {

namespace {

using PageReader = std::vector<SourceKeyword> (*)(std::string_view, const std::string&);

std::string BaseName(const std::string& relative) {
  return AsciiLower(relative.substr(relative.rfind('/') + 1));
}

std::size_t Depth(const std::string& relative) {
  return static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/'));
}

// The folder's files whose path passes `wanted`, shallowest first.
std::vector<const SourceFile*> FilesWhere(const SourceFolder& folder,
                                          const std::function<bool(const SourceFile&)>& wanted) {
  std::vector<const SourceFile*> files;
  for (const SourceFile& f : folder.pages)
    if (wanted(f)) files.push_back(&f);
  std::stable_sort(files.begin(), files.end(), [](const SourceFile* a, const SourceFile* b) {
    return Depth(a->relative) < Depth(b->relative);
  });
  return files;
}

// The keywords of `files` in turn, read as UTF-8 (else windows-1252), a few
// pages at a time on several cores (the JDK's index is 27 pages, 23 MB).
ManualIndex ReadPages(const std::vector<const SourceFile*>& files, PageReader read) {
  ManualIndex out;
  std::size_t giving = 0;
  OrderedOptions options;
  options.threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  options.window = options.threads;
  auto produce = [&] {
    return [&](std::size_t i) {
      std::string text = ReadRegularFile(files[i]->path, MaxSourceFileBytes());
      if (!IsValidUtf8(text)) text = Windows1252ToUtf8(text);
      return read(text, files[i]->relative);
    };
  };
  RunOrdered<std::vector<SourceKeyword>>(
      files.size(), options, produce, [&](std::size_t i, std::vector<SourceKeyword>&& keywords) {
        if (keywords.empty()) return true;
        if (giving++ == 0) out.source = files[i]->relative;
        out.keywords.insert(out.keywords.end(), std::make_move_iterator(keywords.begin()),
                            std::make_move_iterator(keywords.end()));
        return true;
      });
  if (giving > 1)
    out.source += " and " + Counted(giving - 1, "more index page", "more index pages");
  return out;
}

// genindex-all.html, else genindex.html with the genindex-X.html pages of
// one letter each beside it.
ManualIndex ReadSphinxIndex(const SourceFolder& folder) {
  const auto all = FilesWhere(
      folder, [](const SourceFile& f) { return BaseName(f.relative) == "genindex-all.html"; });
  if (!all.empty()) return ReadPages({all.front()}, ParseSphinxIndex);
  const auto first = FilesWhere(
      folder, [](const SourceFile& f) { return BaseName(f.relative) == "genindex.html"; });
  if (first.empty()) return {};
  const std::string at = FolderOf(first.front()->relative);
  return ReadPages(FilesWhere(folder,
                              [&](const SourceFile& f) {
                                const std::string name = BaseName(f.relative);
                                return FolderOf(f.relative) == at && name.starts_with("genindex") &&
                                       name.ends_with(".html");
                              }),
                   ParseSphinxIndex);
}

// index-all.html, else the index-files/index-N.html of a split index.
ManualIndex ReadJavadocIndex(const SourceFolder& folder) {
  const auto all = FilesWhere(
      folder, [](const SourceFile& f) { return BaseName(f.relative) == "index-all.html"; });
  if (!all.empty()) return ReadPages({all.front()}, ParseJavadocIndex);
  const auto split = FilesWhere(folder, [](const SourceFile& f) {
    const std::string name = BaseName(f.relative);
    return BaseName(FolderOf(f.relative)) == "index-files" && name.starts_with("index-") &&
           name.ends_with(".html");
  });
  if (split.empty()) return {};
  const std::string at = FolderOf(split.front()->relative);
  std::vector<const SourceFile*> files;
  for (const SourceFile* f : split)
    if (FolderOf(f->relative) == at) files.push_back(f);
  return ReadPages(files, ParseJavadocIndex);
}

bool LinksToIndexAnchor(const PageInfo& page) {
  return std::any_of(page.facts.references.begin(), page.facts.references.end(),
                     [](const PageReference& r) {
                       return r.address.find("#index-") != std::string::npos ||
                              r.address.find("#IDX") != std::string::npos;
                     });
}

ManualIndex ReadTexinfoIndexes(const SourceFolder& folder, const PageIndex& index) {
  std::vector<const SourceFile*> files;
  for (std::size_t i = 0; i < folder.pages.size() && i < index.pages.size(); ++i)
    if (index.pages[i].html && LinksToIndexAnchor(index.pages[i]))
      files.push_back(&folder.pages[i]);
  return ReadPages(files, ParseTexinfoIndex);
}

}  // namespace

ManualIndex ReadManualIndex(const SourceFolder& folder, const PageIndex& index) {
  ManualIndex devhelp;
  devhelp.keywords = ReadDevhelpKeywords(folder, devhelp.source);
  ManualIndex found[] = {std::move(devhelp), ReadSphinxIndex(folder), ReadJavadocIndex(folder),
                         ReadTexinfoIndexes(folder, index)};
  // A manual may hold another's index too (gettext's holds a Javadoc tree):
  // its own is the largest.
  auto linked = [](const ManualIndex& m) {
    return std::count_if(m.keywords.begin(), m.keywords.end(),
                         [](const SourceKeyword& k) { return !k.heading; });
  };
  ManualIndex* best = &found[0];
  for (ManualIndex& m : found)
    if (linked(m) > linked(*best)) best = &m;
  return std::move(*best);
}

}  // namespace ebook::tool
