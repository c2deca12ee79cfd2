#include "search/PageFilter.h"

#include <exception>

#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "search/FullTextSearch.h"

namespace ebook {

namespace {

// An entry's content, or nullopt when it is missing or damaged: a damaged
// index only costs the speed it would have given.
std::optional<std::string> ReadEntry(const BookImage& image, const std::string& name) {
  std::string bytes;
  try {
    if (!image.GetEntry(name, bytes)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

PageFilter::PageFilter(const BookImage& image) : image_(image) {
  std::optional<std::string> head = ReadEntry(image, kSearchIndexEntry);
  if (!head) return;
  index_ = SearchIndex::Parse(std::move(*head), [&image](std::size_t shard) {
    return ReadEntry(image, SearchIndexShardEntry(shard));
  });
}

bool PageFilter::Unchanged(std::string_view name, std::uint32_t adler) const {
  const std::optional<BookImage::StoredSpan> span = image_.LocateStored(name);
  if (!span || span->size < 4) return false;
  const std::string tail = image_.ReadBytes(span->offset + span->size - 4, 4);
  if (tail.size() != 4) return false;
  std::uint32_t value = 0;
  for (const char c : tail) value = value << 8 | static_cast<unsigned char>(c);
  return value == adler;
}

PageFilter::Plan PageFilter::PlanSearch(const std::vector<std::string>& names,
                                        std::string_view query) const {
  Plan plan;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (FullTextSearch::IsSearchedName(names[i])) plan.entries.push_back(i);
  plan.ruledOutIf.resize(plan.entries.size());
  if (!index_ || index_->pageCount() != plan.entries.size()) return plan;
  for (std::size_t p = 0; p < plan.entries.size(); ++p)
    if (index_->pageName(p) != names[plan.entries[p]]) return plan;
  const std::optional<std::vector<bool>> candidates = index_->Candidates(query);
  if (!candidates) return plan;
  for (std::size_t p = 0; p < plan.entries.size(); ++p)
    if (!(*candidates)[p]) plan.ruledOutIf[p] = index_->pageAdler(p);
  return plan;
}

}  // namespace ebook
