#pragma once
// The search index: which pages may hold a search text, so that the
// all-pages search reads only those. `pack` writes it into internal entries:
// a head, kSearchIndexEntry, and the grams in shards
// (SearchIndexShardEntry), so that a search inflates only the shards its
// grams fall in. A book without the head is searched page by page as before.
// The index only narrows the pages read: every page it keeps is still
// searched as always, so it finds exactly what the full search finds.
//
// Grams: every three consecutive bytes of a page's visible text (see
// VisibleText) with its letters folded as the search folds them
// (LowerLetter), the text followed by two zero bytes, so that a search text
// of one or two bytes begins some gram too. A page holds a search text of
// three bytes or more only if it holds each of its grams; one of one or two
// bytes only if it holds a gram that begins with it.
//
// Formats (numbers are unsigned LEB128 varints unless said otherwise):
//   head:  "FTS1", pageCount,
//          pageCount times: nameSize (not 0), name bytes, the Adler-32 of the
//            page's content (4 bytes, little-endian; its zlib stream ends in it),
//          shardCount (1 to kMaxShards),
//          shardCount times: the shard's size and its Adler-32 (4 bytes,
//            little-endian), so that a shard fits only its own head;
//          nothing after.
//   shard: "FTG1", pageCount (as the head's), gramCount,
//          gramCount times: the gram (b0 << 16 | b1 << 8 | b2) less the one
//            before (the first less 0; ascending, so never 0 after the
//            first), listSize << 1 | bitmap;
//          the lists, one after another, as many bytes as their sizes say,
//          nothing after:
//            bitmap: (pageCount + 7) / 8 bytes, page p at bit p % 8 of byte
//                    p / 8, no bit set beyond the last page
//            else:   the first page, then each next page less the one before
//                    less 1
// Pages are the searched entries (FullTextSearch::IsSearchedName) in
// container order; a list names the pages that hold its gram, and a gram
// stands in shard ShardOf(gram, shardCount) only.
//
// A reader trusts none of it: bytes that break any rule, or a shard that is
// missing, damaged or not the one its head records, rule nothing out (the
// search reads every page), and the search still reads a page whose stored
// data no longer ends in the Adler-32 recorded for it. What it cannot tell
// is an index made whole to lie about a page it records truly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

class SearchIndex {
 public:
  // The bytes of shard `i`, or nullopt when they cannot be had.
  using ShardReader = std::function<std::optional<std::string>(std::size_t)>;

  // The index whose head is `head`, or nullptr when it breaks the rules.
  // Shards are read through `readShard` when a search first needs them; it
  // must outlive the index.
  static std::unique_ptr<SearchIndex> Parse(std::string head, ShardReader readShard);

  std::size_t pageCount() const { return pages_.size(); }
  std::string_view pageName(std::size_t page) const {
    return std::string_view(head_).substr(pages_[page].nameOffset, pages_[page].nameSize);
  }
  std::uint32_t pageAdler(std::size_t page) const { return pages_[page].adler; }
  std::size_t shardCount() const { return shards_.size(); }

  // The pages that may hold `query` (as FullTextSearch::NormalizeQuery makes
  // it, not empty): one flag per page. Nullopt when what it reads breaks the
  // rules: then the index can rule nothing out.
  std::optional<std::vector<bool>> Candidates(std::string_view query) const;

  static constexpr char kHeadMagic[] = "FTS1";
  static constexpr char kShardMagic[] = "FTG1";
  static constexpr std::size_t kMaxShards = 64;
  // The shard of `gram` among `shardCount`: a multiplicative hash, so that
  // the grams of one word spread over few shards but fill them evenly.
  static std::size_t ShardOf(std::uint32_t gram, std::size_t shardCount);
  // zlib's Adler-32 of `bytes`, as the head records pages and shards by.
  static std::uint32_t AdlerOf(std::string_view bytes);

 private:
  struct Page {
    std::uint32_t nameOffset;  // into head_, which a move may relocate
    std::uint32_t nameSize;
    std::uint32_t adler;
  };
  struct Gram {
    std::uint32_t code;
    std::uint32_t offset;  // where its list begins in the shard's bytes
    std::uint32_t size;
    bool bitmap;
  };
  struct Shard {
    std::string bytes;
    std::vector<Gram> grams;  // ascending by code
  };
  struct ShardSlot {
    std::uint64_t size = 0;  // as the head records it
    std::uint32_t adler = 0;
    bool read = false;
    std::unique_ptr<const Shard> shard;  // null when it broke the rules
  };
  using Bits = std::vector<std::uint64_t>;

  bool ParseHead();
  std::unique_ptr<const Shard> ParseShard(std::size_t index, std::string bytes) const;
  const Shard* ShardAt(std::size_t index) const;
  // Sets the pages of `gram`'s list in `bits`; false when the list breaks the rules.
  bool AddList(const Shard& shard, const Gram& gram, Bits& bits) const;
  std::optional<Bits> PagesWithAll(std::string_view query) const;
  std::optional<Bits> PagesWithPrefix(std::string_view prefix) const;

  std::string head_;
  std::vector<Page> pages_;
  ShardReader readShard_;
  mutable std::mutex mutex_;  // guards shards_: searches may share the index
  mutable std::vector<ShardSlot> shards_;
};

}  // namespace ebook
