#include "search/SearchIndex.h"

#include <algorithm>
#include <limits>

#include "common/ByteReader.h"

namespace ebook {

namespace {

constexpr std::uint64_t kGramLimit = std::uint64_t{1} << 24;

std::size_t Offset(const std::string& bytes, const ByteReader& in) {
  return bytes.size() - in.remaining();
}

bool AnySet(const std::vector<std::uint64_t>& bits) {
  return std::any_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w != 0; });
}

}  // namespace

std::optional<SearchIndex> SearchIndex::Parse(std::string bytes) {
  SearchIndex index;
  index.bytes_ = std::move(bytes);
  if (index.bytes_.size() >= std::numeric_limits<std::uint32_t>::max() || !index.ParseHead())
    return std::nullopt;
  return index;
}

bool SearchIndex::ParseHead() {
  ByteReader in(bytes_);
  std::string_view magic;
  std::uint64_t pageCount = 0;
  // A page takes six bytes at least, so a count cannot ask for more room
  // than the bytes could fill.
  if (!in.ReadView(4, magic) || magic != kMagic || !in.ReadVarint(pageCount) ||
      pageCount > in.remaining() / 6)
    return false;
  pages_.reserve(pageCount);
  for (std::uint64_t i = 0; i < pageCount; ++i) {
    std::uint64_t nameSize = 0;
    std::string_view name;
    Page page{};
    if (!in.ReadVarint(nameSize) || nameSize == 0) return false;
    page.nameOffset = static_cast<std::uint32_t>(Offset(bytes_, in));
    if (!in.ReadView(nameSize, name) || !in.ReadUint32(page.adler)) return false;
    page.nameSize = static_cast<std::uint32_t>(nameSize);
    pages_.push_back(page);
  }
  std::uint64_t gramCount = 0;
  if (!in.ReadVarint(gramCount) || gramCount > in.remaining() / 2 || gramCount > kGramLimit)
    return false;
  grams_.reserve(gramCount);
  const std::uint64_t bitmapSize = (pageCount + 7) / 8;
  std::uint64_t code = 0, listBytes = 0;
  for (std::uint64_t g = 0; g < gramCount; ++g) {
    std::uint64_t delta = 0, sizeAndKind = 0;
    if (!in.ReadVarint(delta) || !in.ReadVarint(sizeAndKind)) return false;
    if ((g > 0 && delta == 0) || delta >= kGramLimit - code) return false;
    code += delta;
    const std::uint64_t size = sizeAndKind >> 1;
    const bool bitmap = (sizeAndKind & 1) != 0;
    if (bitmap ? size != bitmapSize : size == 0) return false;
    if (size > bytes_.size() - listBytes) return false;
    listBytes += size;
    grams_.push_back(
        {static_cast<std::uint32_t>(code), 0, static_cast<std::uint32_t>(size), bitmap});
  }
  if (in.remaining() != listBytes) return false;
  std::size_t offset = Offset(bytes_, in);
  for (Gram& gram : grams_) {
    gram.offset = static_cast<std::uint32_t>(offset);
    offset += gram.size;
  }
  return true;
}

bool SearchIndex::AddList(const Gram& gram, Bits& bits) const {
  const std::string_view list = std::string_view(bytes_).substr(gram.offset, gram.size);
  const std::size_t pages = pages_.size();
  if (gram.bitmap) {
    for (std::size_t i = 0; i < list.size(); ++i)
      bits[i / 8] |= std::uint64_t{static_cast<unsigned char>(list[i])} << (i % 8 * 8);
    const unsigned spare = static_cast<unsigned>(list.size() * 8 - pages);
    return list.empty() || (static_cast<unsigned char>(list.back()) >> (8 - spare)) == 0;
  }
  ByteReader in(list);
  std::uint64_t next = 0;  // the least page the next number may name
  while (in.remaining() > 0) {
    std::uint64_t delta = 0;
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
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<const Gram*> lists;
  Bits result((pages_.size() + 63) / 64, 0);
  for (const std::uint32_t code : codes) {
    const auto at = std::lower_bound(grams_.begin(), grams_.end(), code,
                                     [](const Gram& g, std::uint32_t c) { return g.code < c; });
    if (at == grams_.end() || at->code != code) return result;  // no page holds it
    lists.push_back(&*at);
  }
  // The shortest lists first: the intersection is soon small, or empty.
  std::sort(lists.begin(), lists.end(),
            [](const Gram* a, const Gram* b) { return a->size < b->size; });
  Bits one(result.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    Bits& target = i == 0 ? result : one;
    std::fill(target.begin(), target.end(), 0);
    if (!AddList(*lists[i], target)) return std::nullopt;
    if (i > 0)
      for (std::size_t w = 0; w < result.size(); ++w) result[w] &= one[w];
    if (!AnySet(result)) break;
  }
  return result;
}

std::optional<SearchIndex::Bits> SearchIndex::PagesWithPrefix(std::string_view prefix) const {
  std::uint32_t low = 0;
  for (std::size_t i = 0; i < 3; ++i)
    low = low << 8 | (i < prefix.size() ? static_cast<unsigned char>(prefix[i]) : 0);
  const std::uint32_t high = low + (std::uint32_t{1} << (8 * (3 - prefix.size())));
  Bits result((pages_.size() + 63) / 64, 0);
  auto at = std::lower_bound(grams_.begin(), grams_.end(), low,
                             [](const Gram& g, std::uint32_t c) { return g.code < c; });
  for (; at != grams_.end() && at->code < high; ++at)
    if (!AddList(*at, result)) return std::nullopt;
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
