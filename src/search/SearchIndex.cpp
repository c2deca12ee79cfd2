/*
 * Turns the two stored binary formats into a lookup from a search text to page flags. Parse checks
 * the head and leaves the shards unread; Candidates picks PagesWithAll or PagesWithPrefix by the
 * query's length, and both get their shards through ShardAt, which reads and parses one at first
 * need. AddList then decodes one gram's page list into a bit set, 64 pages to a word. Nullopt on
 * this path means that nothing can be ruled out, while a set with no bits means that no page
 * matches. The shard slots are the only state that changes after Parse, and they change under the
 * mutex.
 */
#include "search/SearchIndex.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "common/ByteReader.h"

namespace ebook {

namespace {

// One more than the largest gram, since a gram is three bytes.
constexpr std::uint64_t kGramLimit = std::uint64_t{1} << 24;

// How far `in` has read into `bytes`; right only for a reader made over those same bytes.
std::size_t Offset(std::string_view bytes, const ByteReader& in) {
  return bytes.size() - in.remaining();
}

bool AnySet(const std::vector<std::uint64_t>& bits) {
  return std::any_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w != 0; });
}

// Offsets and sizes are stored in 32 bits, so this has to hold before any of them is narrowed.
bool FitsOffsets(const std::string& bytes) {
  return bytes.size() < std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

// The product wraps at 32 bits, and scaling it by shardCount keeps the result below shardCount
// without a division: gram 1 among 64 shards gives 2654435761 * 64 >> 32 = 39. Stored shards
// depend on this mapping; ParseShard refuses a gram that stands elsewhere.
std::size_t SearchIndex::ShardOf(std::uint32_t gram, std::size_t shardCount) {
  const std::uint32_t mixed = gram * 2654435761u;
  return static_cast<std::size_t>((std::uint64_t{mixed} * shardCount) >> 32);
}

std::uint32_t SearchIndex::AdlerOf(std::string_view bytes) {
  return static_cast<std::uint32_t>(adler32_z(
      adler32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::unique_ptr<SearchIndex> SearchIndex::Parse(std::string head, ShardReader readShard) {
  auto index = std::unique_ptr<SearchIndex>(new SearchIndex);
  index->head_ = std::move(head);
  index->readShard_ = std::move(readShard);
  if (!FitsOffsets(index->head_) || !index->ParseHead()) return nullptr;
  return index;
}

bool SearchIndex::ParseHead() {
  ByteReader in(head_);
  std::string_view magic;
  std::uint64_t pageCount = 0;
  // A page takes six bytes at least, so a count cannot ask for more room
  // than the bytes could fill.
  if (!in.ReadView(4, magic) || magic != kHeadMagic || !in.ReadVarint(pageCount) ||
      pageCount > in.remaining() / 6)
    return false;
  pages_.reserve(pageCount);
  for (std::uint64_t i = 0; i < pageCount; ++i) {
    std::uint64_t nameSize = 0;
    std::string_view name;
    Page page{};
    if (!in.ReadVarint(nameSize) || nameSize == 0 || nameSize > in.remaining()) return false;
    // Taken before ReadView moves past the name, so it points at the name's first byte.
    page.nameOffset = static_cast<std::uint32_t>(Offset(head_, in));
    if (!in.ReadView(nameSize, name) || !in.ReadUint32(page.adler)) return false;
    page.nameSize = static_cast<std::uint32_t>(nameSize);
    pages_.push_back(page);
  }
  std::uint64_t shardCount = 0;
  // With no shards, ShardOf would still give 0 and ShardAt would index an empty vector.
  if (!in.ReadVarint(shardCount) || shardCount == 0 || shardCount > kMaxShards) return false;
  shards_.resize(shardCount);
  for (ShardSlot& slot : shards_)
    if (!in.ReadVarint(slot.size) || !in.ReadUint32(slot.adler)) return false;
  return in.remaining() == 0;
}

// Works in two passes: the gram table gives codes and sizes, and only after its end is known can
// each list get its offset.
std::unique_ptr<const SearchIndex::Shard> SearchIndex::ParseShard(std::size_t index,
                                                                  std::string bytes) const {
  auto shard = std::make_unique<Shard>();
  shard->bytes = std::move(bytes);
  const std::string_view all = shard->bytes;
  ByteReader in(all);
  std::string_view magic;
  std::uint64_t pageCount = 0, gramCount = 0;
  if (!FitsOffsets(shard->bytes) || !in.ReadView(4, magic) || magic != kShardMagic ||
      !in.ReadVarint(pageCount) || pageCount != pages_.size() || !in.ReadVarint(gramCount) ||
      gramCount > in.remaining() / 2 || gramCount > kGramLimit)
    return nullptr;
  shard->grams.reserve(gramCount);
  const std::uint64_t bitmapSize = (pageCount + 7) / 8;
  std::uint64_t code = 0, listBytes = 0;
  for (std::uint64_t g = 0; g < gramCount; ++g) {
    std::uint64_t delta = 0, sizeAndKind = 0;
    if (!in.ReadVarint(delta) || !in.ReadVarint(sizeAndKind)) return nullptr;
    // Strictly ascending codes are what the binary searches rely on; only the first gram may have
    // a delta of 0. Comparing with the room left, rather than adding first, keeps a huge delta
    // from wrapping.
    if ((g > 0 && delta == 0) || delta >= kGramLimit - code) return nullptr;
    code += delta;
    if (ShardOf(static_cast<std::uint32_t>(code), shards_.size()) != index) return nullptr;
    const std::uint64_t size = sizeAndKind >> 1;
    const bool bitmap = (sizeAndKind & 1) != 0;
    // A bitmap covers all pages exactly; a number list names at least one page.
    if (bitmap ? size != bitmapSize : size == 0) return nullptr;
    // listBytes stays at most all.size(), so neither the subtraction nor the sum can wrap.
    if (size > all.size() - listBytes) return nullptr;
    listBytes += size;
    shard->grams.push_back(
        {static_cast<std::uint32_t>(code), 0, static_cast<std::uint32_t>(size), bitmap});
  }
  if (in.remaining() != listBytes) return nullptr;
  std::size_t offset = Offset(all, in);
  for (Gram& gram : shard->grams) {
    gram.offset = static_cast<std::uint32_t>(offset);
    offset += gram.size;
  }
  return shard;
}

// The lock is held through reading and parsing, so searches that need the same shard at once read
// it once. The returned pointer outlives the lock because a slot's shard is set once and shards_
// keeps its size after ParseHead.
const SearchIndex::Shard* SearchIndex::ShardAt(std::size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  ShardSlot& slot = shards_[index];
  if (!slot.read) {
    // Set before reading, so a shard that fails stays null and is not tried again.
    slot.read = true;
    std::optional<std::string> bytes = readShard_ ? readShard_(index) : std::nullopt;
    if (bytes && bytes->size() == slot.size && AdlerOf(*bytes) == slot.adler)
      slot.shard = ParseShard(index, std::move(*bytes));
  }
  return slot.shard.get();
}

// Adds to what `bits` already holds; after a false return some of the list's pages may be set.
bool SearchIndex::AddList(const Shard& shard, const Gram& gram, Bits& bits) const {
  const std::string_view list = std::string_view(shard.bytes).substr(gram.offset, gram.size);
  const std::size_t pages = pages_.size();
  if (gram.bitmap) {
    for (std::size_t i = 0; i < list.size(); ++i)
      bits[i / 8] |= std::uint64_t{static_cast<unsigned char>(list[i])} << (i % 8 * 8);
    // With 10 pages the bitmap has 2 bytes and 6 spare bits, so the last byte shifted right by 2
    // must be 0.
    const unsigned spare = static_cast<unsigned>(list.size() * 8 - pages);
    return list.empty() || (static_cast<unsigned char>(list.back()) >> (8 - spare)) == 0;
  }
  ByteReader in(list);
  std::uint64_t next = 0;  // the least page the next number may name
  while (in.remaining() > 0) {
    std::uint64_t delta = 0;
    // Testing `next` first keeps pages - next from wrapping. The numbers 3, 0, 4 name pages 3, 4
    // and 9.
    if (!in.ReadVarint(delta) || next >= pages || delta >= pages - next) return false;
    const std::uint64_t page = next + delta;
    bits[page / 64] |= std::uint64_t{1} << (page % 64);
    next = page + 1;
  }
  return true;
}

std::optional<SearchIndex::Bits> SearchIndex::PagesWithAll(std::string_view query) const {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = 0; i + 3 <= query.size(); ++i)
    codes.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(query[i]) << 16 |
                                               static_cast<unsigned char>(query[i + 1]) << 8 |
                                               static_cast<unsigned char>(query[i + 2])));
  std::sort(codes.begin(), codes.end());
  // A repeated gram, as in "aaaa", needs its list only once.
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<std::pair<const Shard*, const Gram*>> lists;
  Bits result((pages_.size() + 63) / 64, 0);
  for (const std::uint32_t code : codes) {
    const Shard* shard = ShardAt(ShardOf(code, shards_.size()));
    if (!shard) return std::nullopt;
    const auto at = std::lower_bound(shard->grams.begin(), shard->grams.end(), code,
                                     [](const Gram& g, std::uint32_t c) { return g.code < c; });
    if (at == shard->grams.end() || at->code != code) return result;  // no page holds it
    lists.emplace_back(shard, &*at);
  }
  // The shortest lists first: the intersection is soon small, or empty.
  std::sort(lists.begin(), lists.end(),
            [](const auto& a, const auto& b) { return a.second->size < b.second->size; });
  Bits one(result.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // The first list fills the result itself; each later one is decoded apart and then intersected
    // with it.
    Bits& target = i == 0 ? result : one;
    std::fill(target.begin(), target.end(), 0);
    if (!AddList(*lists[i].first, *lists[i].second, target)) return std::nullopt;
    if (i > 0)
      for (std::size_t w = 0; w < result.size(); ++w) result[w] &= one[w];
    if (!AnySet(result)) break;
  }
  return result;
}

// The grams of a prefix stand in every shard.
std::optional<SearchIndex::Bits> SearchIndex::PagesWithPrefix(std::string_view prefix) const {
  // The prefix padded with zero bytes is the lowest gram it begins, and `high` is one past the
  // last: "ab" covers 0x616200 up to, not including, 0x616300. Needs a prefix of one or two bytes,
  // as Candidates passes.
  std::uint32_t low = 0;
  for (std::size_t i = 0; i < 3; ++i)
    low = low << 8 | (i < prefix.size() ? static_cast<unsigned char>(prefix[i]) : 0);
  const std::uint32_t high = low + (std::uint32_t{1} << (8 * (3 - prefix.size())));
  Bits result((pages_.size() + 63) / 64, 0);
  for (std::size_t s = 0; s < shards_.size(); ++s) {
    const Shard* shard = ShardAt(s);
    if (!shard) return std::nullopt;
    auto at = std::lower_bound(shard->grams.begin(), shard->grams.end(), low,
                               [](const Gram& g, std::uint32_t c) { return g.code < c; });
    // The lists are united, not intersected, since a page needs just one gram with this prefix.
    for (; at != shard->grams.end() && at->code < high; ++at)
      if (!AddList(*shard, *at, result)) return std::nullopt;
  }
  return result;
}

std::optional<std::vector<bool>> SearchIndex::Candidates(std::string_view query) const {
  if (query.empty()) return std::nullopt;
  const std::optional<Bits> bits = query.size() >= 3 ? PagesWithAll(query) : PagesWithPrefix(query);
  if (!bits) return std::nullopt;
  std::vector<bool> pages(pages_.size());
  for (std::size_t p = 0; p < pages.size(); ++p) pages[p] = ((*bits)[p / 64] >> (p % 64)) & 1;
  return pages;
}

}  // namespace ebook
