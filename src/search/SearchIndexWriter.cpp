#include "search/SearchIndexWriter.h"

#include <algorithm>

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

void PutUint32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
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

void PageIndexer::Take(unsigned char byte) {
  if (held_ < 2) {
    last_[held_++] = byte;
    return;
  }
  const std::uint32_t gram = std::uint32_t{last_[0]} << 16 | std::uint32_t{last_[1]} << 8 | byte;
  std::uint64_t& word = seen_[gram / 64];
  const std::uint64_t bit = std::uint64_t{1} << (gram % 64);
  if ((word & bit) == 0) {
    word |= bit;
    found_.push_back(gram);
  }
  last_[0] = last_[1];
  last_[1] = byte;
}

// The text's letters are folded as the search folds them. Most of a page's
// text is ASCII, folded here byte by byte; only the runs of other
// characters go through LowerUtf8 (a run of bytes of 0x80 and more holds
// whole characters, and keeps its length).
void PageIndexer::Add(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      Take(byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    for (const char c : LowerUtf8(text.substr(i, end - i))) Take(static_cast<unsigned char>(c));
    i = end;
  }
}

IndexedPage PageIndexer::Index(std::string name, std::string_view content) {
  IndexedPage page;
  page.adler = SearchIndex::AdlerOf(content);
  VisibleText reader(!FullTextSearch::IsTextFile(name));
  std::string text;
  held_ = 0;
  found_.clear();
  // In pieces, so that a huge page's text is never held whole.
  for (std::size_t at = 0; at < content.size(); at += kPiece) {
    text.clear();
    reader.Feed(content.substr(at, kPiece), text);
    Add(text);
  }
  text.clear();
  reader.Finish(text);
  Add(text);
  Add(std::string_view("\0\0", 2));
  for (const std::uint32_t gram : found_) seen_[gram / 64] &= ~(std::uint64_t{1} << (gram % 64));
  page.grams = found_;
  page.name = std::move(name);
  return page;
}

namespace {

// The (gram, page) pairs of `pages`, one list per shard, each ordered by
// gram and by page within a gram: a stable radix sort on the gram's 24 bits,
// a shard at a time, so that the book's millions of pairs are held once.
std::vector<std::vector<std::uint64_t>> PostingsByShard(const std::vector<IndexedPage>& pages,
                                                        std::size_t shardCount) {
  std::vector<std::vector<std::uint64_t>> shards(shardCount);
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const std::uint32_t gram : pages[p].grams)
      shards[SearchIndex::ShardOf(gram, shardCount)].push_back(std::uint64_t{gram} << 32 | p);
  return shards;
}

void SortByGram(std::vector<std::uint64_t>& postings) {
  std::vector<std::uint64_t> sorted(postings.size());
  for (const int shift : {32, 44}) {
    std::vector<std::size_t> start(4097, 0);
    for (const std::uint64_t v : postings) ++start[((v >> shift) & 0xFFF) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const std::uint64_t v : postings) sorted[start[(v >> shift) & 0xFFF]++] = v;
    postings.swap(sorted);
  }
}

// One shard's bytes from its postings, ordered by gram.
std::string ShardOf(const std::vector<std::uint64_t>& postings, std::size_t pageCount) {
  std::string table, body;
  std::vector<std::uint32_t> listPages;
  std::uint32_t previous = 0, count = 0;
  for (std::size_t i = 0; i < postings.size();) {
    const auto gram = static_cast<std::uint32_t>(postings[i] >> 32);
    listPages.clear();
    for (; i < postings.size() && (postings[i] >> 32) == gram; ++i)
      listPages.push_back(static_cast<std::uint32_t>(postings[i]));
    bool bitmap = false;
    const std::string list = ListOf(listPages, pageCount, bitmap);
    PutVarint(table, gram - previous);
    PutVarint(table, std::uint64_t{list.size()} << 1 | (bitmap ? 1 : 0));
    body += list;
    previous = gram;
    ++count;
  }
  std::string shard = SearchIndex::kShardMagic;
  PutVarint(shard, pageCount);
  PutVarint(shard, count);
  return shard + table + body;
}

}  // namespace

std::size_t ShardCountFor(std::uint64_t pageBytes) {
  return static_cast<std::size_t>(
      std::clamp<std::uint64_t>(pageBytes / 2'000'000, 1, SearchIndex::kMaxShards));
}

SearchIndexBytes WriteSearchIndex(const std::vector<IndexedPage>& pages, std::size_t shardCount) {
  shardCount = std::clamp<std::size_t>(shardCount, 1, SearchIndex::kMaxShards);
  SearchIndexBytes out;
  out.head = SearchIndex::kHeadMagic;
  PutVarint(out.head, pages.size());
  for (const IndexedPage& page : pages) {
    PutVarint(out.head, page.name.size());
    out.head += page.name;
    PutUint32(out.head, page.adler);
  }
  std::vector<std::vector<std::uint64_t>> postings = PostingsByShard(pages, shardCount);
  for (std::vector<std::uint64_t>& shard : postings) {
    SortByGram(shard);
    out.shards.push_back(ShardOf(shard, pages.size()));
    std::vector<std::uint64_t>().swap(shard);
  }
  PutVarint(out.head, shardCount);
  for (const std::string& shard : out.shards) {
    PutVarint(out.head, shard.size());
    PutUint32(out.head, SearchIndex::AdlerOf(shard));
  }
  return out;
}

}  // namespace ebook
