#include "PageIndex.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "delivery/CaseAliases.h"

namespace ebook::tool {

namespace {

// The name must be longer than the tail: ".CSS" alone does not count.
bool EndsWith(const std::string& upper, std::string_view tail) {
  return upper.size() > tail.size() &&
         upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
}

// Both places from one resolving where the page's folder is spelled in
// capitals as its entry's is (all but a renamed twin's folder): capitals
// then make no difference to what a reference resolves to.
void ResolveTargets(const SourceFolder& folder, const SourceFile& file, PageInfo& info) {
  const std::string fromFile = FolderOf(file.relative), fromEntry = FolderOf(file.entry);
  const bool alike = AsciiUpper(fromFile) == fromEntry;
  for (const PageReference& r : info.facts.references) {
    const std::string target = ResolveReference(r.address, fromFile);
    const std::string spelled =
        AsciiUpper(PagePart(alike ? target : ResolveReference(r.address, fromEntry)));
    const std::uint32_t place = PlaceOfEntry(folder, spelled);
    info.spelled.push_back(place);
    // A page of that name is what the viewer finds too, unless it has a
    // renamed twin or the name held a "#" that was written "%23".
    if (alike && place != kNoPage && folder.renamedTwins.empty() && spelled.size() == target.size())
      info.reaches.push_back(place);
    else
      info.reaches.push_back(target.empty() ? kNoPage
                                            : PlaceOfEntry(folder, folder.PageEntry(target)));
  }
}

using Lists = std::future<std::vector<ListedLink>>;

// With `lists`, the page's lists are read too, beside its facts and from the
// same text, which a large page then holds once.
void ReadOne(const SourceFolder& folder, const SourceFile& file, PageInfo& info, Lists* lists) {
  const std::string upper = AsciiUpper(file.relative);
  info.html = IsHtmlName(upper);
  info.css = EndsWith(upper, ".CSS");
  if (!info.html && !info.css) return;
  std::shared_ptr<const std::string> text;
  try {
    text = std::make_shared<const std::string>(ReadRegularFile(file.path, MaxSourceFileBytes()));
  } catch (const std::system_error& e) {
    info.error = e.what();
    return;
  }
  // A large page's lists in pieces of half the usual size: their parse trees
  // stand beside those of its facts (any pieces read the lists alike).
  if (lists)
    *lists = std::async(std::launch::async, [text] {
      return ReadListedLinks(*text, std::size_t{4} << 20, std::size_t{64} << 10);
    });
  if (info.html)
    info.facts = ReadHtmlPage(*text);
  else
    info.facts.references = ReadStyleSheet(*text);
  ResolveTargets(folder, file, info);
  const auto& anchors = info.facts.anchors;
  for (std::uint32_t i = 0; i < anchors.size(); ++i) info.anchorOrder.push_back(i);
  std::sort(info.anchorOrder.begin(), info.anchorOrder.end(),
            [&](std::uint32_t a, std::uint32_t b) { return anchors[a] < anchors[b]; });
}

}  // namespace

bool HasAnchor(const PageInfo& info, std::string_view name) {
  const auto& anchors = info.facts.anchors;
  const auto it = std::lower_bound(
      info.anchorOrder.begin(), info.anchorOrder.end(), name,
      [&](std::uint32_t a, std::string_view n) { return std::string_view(anchors[a]) < n; });
  return it != info.anchorOrder.end() && anchors[*it] == name;
}

bool IsHtmlName(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  return EndsWith(upper, ".HTM") || EndsWith(upper, ".HTML") || EndsWith(upper, ".XHTML");
}

std::string FolderOf(const std::string& relative) {
  const auto slash = relative.rfind('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::uint32_t PlaceOfEntry(const SourceFolder& folder, const std::string& entry) {
  const auto it =
      std::lower_bound(folder.pages.begin(), folder.pages.end(), entry,
                       [](const SourceFile& f, const std::string& e) { return f.entry < e; });
  if (entry.empty() || it == folder.pages.end() || it->entry != entry) return kNoPage;
  return static_cast<std::uint32_t>(it - folder.pages.begin());
}

const PageInfo* PageIndex::Find(const SourceFolder& folder, const std::string& entry) const {
  const std::string upper = AsciiUpper(entry);
  const auto it =
      std::lower_bound(folder.pages.begin(), folder.pages.end(), upper,
                       [](const SourceFile& f, const std::string& e) { return f.entry < e; });
  // Without the equality test a name that is absent would return its successor in the list.
  if (it == folder.pages.end() || it->entry != upper) return nullptr;
  return &pages[static_cast<std::size_t>(it - folder.pages.begin())];
}

PageIndex ReadPageIndex(const SourceFolder& folder,
                        const std::function<void(std::size_t, std::size_t)>& progress,
                        const std::string& listsOf) {
  PageIndex index;
  index.pages.resize(folder.pages.size());
  const std::uint32_t listed = listsOf.empty() ? kNoPage : PlaceOfEntry(folder, listsOf);
  Lists lists;
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;
  std::mutex doneLock;
  auto work = [&] {
    for (std::size_t i = next++; i < folder.pages.size(); i = next++) {
      ReadOne(folder, folder.pages[i], index.pages[i], i == listed ? &lists : nullptr);
      if (!progress) continue;
      const std::lock_guard<std::mutex> hold(doneLock);
      progress(++done, folder.pages.size());
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < std::min<std::size_t>(cores, folder.pages.size()); ++i)
    helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  if (lists.valid()) {
    try {
      index.lists = lists.get();
      index.listed = folder.pages[listed].entry;
    } catch (const std::exception&) {
      // Left to the draft, which reads the page again and says why it cannot.
    }
  }
  return index;
}

}  // namespace ebook::tool
