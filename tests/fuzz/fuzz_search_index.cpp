// The search index on arbitrary bytes, two ways, chosen by the first byte:
//   even: the bytes are an index as a book may carry it, a head and one
//         shard read for every shard number, split at the first "|S|": it
//         is read or refused without a crash, and what it answers has a
//         flag per page;
//   odd:  the bytes are a page (HTML when bit 1 is clear, else a text file)
//         indexed as pack indexes it: any stretch of its visible text that
//         the search finds in it, typed as a search text, keeps the page a
//         candidate, and so does its first character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/FullTextSearch.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexWriter.h"
#include "search/VisibleText.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadIndex(std::string_view bytes) {
  const std::size_t split = bytes.find("|S|");
  const std::string head(bytes.substr(0, split));
  const std::string shard(split == std::string_view::npos ? "" : bytes.substr(split + 3));
  const auto index = ebook::SearchIndex::Parse(
      head, [&shard](std::size_t) { return std::optional<std::string>(shard); });
  if (!index) return;
  for (std::size_t p = 0; p < index->pageCount(); ++p) Check(!index->pageName(p).empty());
  const std::string tail(bytes.substr(bytes.size() > 5 ? bytes.size() - 5 : 0));
  for (const std::string& query : {std::string("a"), std::string("ab"), std::string("abc d"),
                                   tail.substr(0, 1), tail.substr(0, 2), tail}) {
    if (query.empty()) continue;
    const auto pages = index->Candidates(query);
    Check(!pages || pages->size() == index->pageCount());
  }
}

bool Candidate(const ebook::SearchIndex& index, const std::string& query) {
  const auto pages = index.Candidates(query);
  return pages && pages->size() == 1 && (*pages)[0];
}

// The next character's start at or after `at`.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

void IndexPage(std::string_view page, bool markup) {
  static ebook::PageIndexer indexer;  // two MiB of scratch, made once
  const std::string name = markup ? "PAGE.HTM" : "PAGE.TXT";
  const ebook::SearchIndexBytes bytes = ebook::WriteSearchIndex({indexer.Index(name, page)});
  const auto index = ebook::SearchIndex::Parse(bytes.head, [&bytes](std::size_t shard) {
    return shard < bytes.shards.size() ? std::optional<std::string>(bytes.shards[shard])
                                       : std::nullopt;
  });
  Check(index && index->pageCount() == 1 && index->pageName(0) == name);

  ebook::VisibleText reader(markup);
  std::string text;
  reader.Feed(page, text);
  reader.Finish(text);
  const std::size_t from = CharacterStart(text, text.size() / 3);
  const std::size_t to = CharacterStart(text, from + std::min<std::size_t>(text.size() - from, 9));
  const std::size_t second = CharacterStart(text, from + 1);
  for (const std::string_view stretch : {std::string_view(text).substr(from, to - from),
                                         std::string_view(text).substr(from, second - from)}) {
    const std::string query = ebook::FullTextSearch::NormalizeQuery(stretch);
    if (!query.empty() && ebook::FullTextSearch::SearchPage(name, page, query))
      Check(Candidate(*index, query));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0)
    ReadIndex(bytes);
  else
    IndexPage(bytes, (data[0] & 2) == 0);
  return 0;
}
