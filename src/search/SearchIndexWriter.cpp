#include "search/SearchIndexWriter.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

#include "common/LetterCase.h"
#include "search/FullTextSearch.h"
#include "search/SearchIndex.h"
#include "search/VisibleText.h"

namespace ebook {

namespace {

constexpr std::size_t kPiece = std::size_t{256} << 10;

void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::uint32_t AdlerOf(std::string_view bytes) {
  return static_cast<std::uint32_t>(adler32_z(
      adler32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void PutUint32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The text's letters folded as the search folds them; most text is ASCII.
std::string Folded(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return LowerUtf8(text);
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

// A gram's list: a bitmap when that is smaller.
std::string ListOf(const std::vector<std::uint32_t>& pages, std::size_t pageCount, bool& bitmap) {
  std::string list;
  std::uint32_t next = 0;
  for (const std::uint32_t page : pages) {
    PutVarint(list, page - next);
    next = page + 1;
  }
  const std::size_t bitmapSize = (pageCount + 7) / 8;
  bitmap = list.size() > bitmapSize;
  if (bitmap) {
    list.assign(bitmapSize, '\0');
    for (const std::uint32_t page : pages) list[page / 8] |= static_cast<char>(1 << (page % 8));
  }
  return list;
}

}  // namespace

PageIndexer::PageIndexer() : seen_((std::size_t{1} << 24) / 64, 0) {}

void PageIndexer::Add(std::string_view folded) {
  for (const char c : folded) {
    const auto byte = static_cast<unsigned char>(c);
    if (held_ == 2) {
      const std::uint32_t gram =
          std::uint32_t{last_[0]} << 16 | std::uint32_t{last_[1]} << 8 | byte;
      std::uint64_t& word = seen_[gram / 64];
      const std::uint64_t bit = std::uint64_t{1} << (gram % 64);
      if ((word & bit) == 0) {
        word |= bit;
        found_.push_back(gram);
      }
      last_[0] = last_[1];
      last_[1] = byte;
    } else {
      last_[held_++] = byte;
    }
  }
}

IndexedPage PageIndexer::Index(std::string name, std::string_view content) {
  IndexedPage page;
  page.adler = AdlerOf(content);
  VisibleText reader(!FullTextSearch::IsTextFile(name));
  std::string text;
  held_ = 0;
  found_.clear();
  // In pieces, so that a huge page's text is never held whole.
  for (std::size_t at = 0; at < content.size(); at += kPiece) {
    text.clear();
    reader.Feed(content.substr(at, kPiece), text);
    Add(Folded(text));
  }
  text.clear();
  reader.Finish(text);
  Add(Folded(text));
  Add(std::string_view("\0\0", 2));
  for (const std::uint32_t gram : found_) seen_[gram / 64] &= ~(std::uint64_t{1} << (gram % 64));
  std::sort(found_.begin(), found_.end());
  page.grams = found_;
  page.name = std::move(name);
  return page;
}

SearchIndexBytes WriteSearchIndex(const std::vector<IndexedPage>& pages) {
  SearchIndexBytes out;
  out.head = SearchIndex::kHeadMagic;
  PutVarint(out.head, pages.size());
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byGram;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    PutVarint(out.head, pages[p].name.size());
    out.head += pages[p].name;
    PutUint32(out.head, pages[p].adler);
    for (const std::uint32_t gram : pages[p].grams)
      byGram[gram].push_back(static_cast<std::uint32_t>(p));
  }
  std::vector<std::uint32_t> grams;
  std::vector<std::string> lists;
  std::vector<bool> bitmaps;
  std::size_t total = 0;
  grams.reserve(byGram.size());
  for (const auto& [gram, list] : byGram) grams.push_back(gram);
  std::sort(grams.begin(), grams.end());
  for (const std::uint32_t gram : grams) {
    bool bitmap = false;
    lists.push_back(ListOf(byGram[gram], pages.size(), bitmap));
    bitmaps.push_back(bitmap);
    total += lists.back().size();
  }
  const std::size_t shardCount =
      std::clamp<std::size_t>(total / kShardBytes, 1, SearchIndex::kMaxShards);
  std::vector<std::string> tables(shardCount), bodies(shardCount);
  std::vector<std::uint32_t> previous(shardCount, 0), counts(shardCount, 0);
  for (std::size_t g = 0; g < grams.size(); ++g) {
    const std::size_t s = SearchIndex::ShardOf(grams[g], shardCount);
    PutVarint(tables[s], grams[g] - previous[s]);
    PutVarint(tables[s], std::uint64_t{lists[g].size()} << 1 | (bitmaps[g] ? 1 : 0));
    bodies[s] += lists[g];
    previous[s] = grams[g];
    ++counts[s];
  }
  for (std::size_t s = 0; s < shardCount; ++s) {
    std::string shard = SearchIndex::kShardMagic;
    PutVarint(shard, pages.size());
    PutVarint(shard, counts[s]);
    out.shards.push_back(shard + tables[s] + bodies[s]);
  }
  PutVarint(out.head, shardCount);
  for (const std::string& shard : out.shards) {
    PutVarint(out.head, shard.size());
    PutUint32(out.head, AdlerOf(shard));
  }
  return out;
}

}  // namespace ebook
