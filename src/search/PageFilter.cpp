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

std::vector<std::size_t> PageFilter::EntriesToRead(const std::vector<std::string>& names,
                                                   std::string_view query) const {
  std::vector<std::size_t> searched;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (FullTextSearch::IsSearchedName(names[i])) searched.push_back(i);
  if (!index_ || index_->pageCount() != searched.size()) return searched;
  for (std::size_t p = 0; p < searched.size(); ++p)
    if (index_->pageName(p) != names[searched[p]]) return searched;
  const std::optional<std::vector<bool>> candidates = index_->Candidates(query);
  if (!candidates) return searched;
  // Reading a ruled-out page's last stored bytes costs a probe and a few
  // bytes; spread over the search's workers it cost more than it saved.
  std::vector<std::size_t> read;
  for (std::size_t p = 0; p < searched.size(); ++p)
    if ((*candidates)[p] || !Unchanged(names[searched[p]], index_->pageAdler(p)))
      read.push_back(searched[p]);
  return read;
}

}  // namespace ebook
