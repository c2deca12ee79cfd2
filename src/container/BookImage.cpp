#include "container/BookImage.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "common/AsciiText.h"
#include "common/ByteReader.h"
#include "common/Occurrences.h"
#include "container/Inflate.h"

namespace ebook {

namespace {

constexpr std::uint64_t kNone = kNotFound;
constexpr std::size_t kMaxIndexedName = 1024;

std::optional<std::uint64_t> ElfEnd(std::string_view image) {
  if (image.size() < 52 || image.compare(0, 4,
                                         "\x7f"
                                         "ELF") != 0)
    return std::nullopt;
  const bool is64 = image[4] == 2;
  if (image[5] != 1) return std::nullopt;  // big-endian viewers do not exist
  ByteReader r(image);
  const std::uint64_t phoff = is64 ? r.UnsignedAt(32, 8) : r.UnsignedAt(28, 4);
  const std::uint64_t shoff = is64 ? r.UnsignedAt(40, 8) : r.UnsignedAt(32, 4);
  const std::uint64_t phentsize = r.UnsignedAt(is64 ? 54 : 42, 2);
  const std::uint64_t phnum = r.UnsignedAt(is64 ? 56 : 44, 2);
  const std::uint64_t shentsize = r.UnsignedAt(is64 ? 58 : 46, 2);
  const std::uint64_t shnum = r.UnsignedAt(is64 ? 60 : 48, 2);
  if (!r.ok()) return std::nullopt;
  std::uint64_t end = is64 ? 64 : 52;
  auto extend = [&](std::uint64_t off, std::uint64_t len) {
    if (off <= image.size() && len <= image.size() - off) end = std::max(end, off + len);
  };
  extend(phoff, phentsize * phnum);
  extend(shoff, shentsize * shnum);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::uint64_t h = phoff + i * phentsize;
    const std::uint64_t off = is64 ? r.UnsignedAt(h + 8, 8) : r.UnsignedAt(h + 4, 4);
    const std::uint64_t len = is64 ? r.UnsignedAt(h + 32, 8) : r.UnsignedAt(h + 16, 4);
    if (r.ok()) extend(off, len);
  }
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::uint64_t h = shoff + i * shentsize;
    const std::uint64_t type = r.UnsignedAt(h + 4, 4);
    const std::uint64_t off = is64 ? r.UnsignedAt(h + 24, 8) : r.UnsignedAt(h + 16, 4);
    const std::uint64_t len = is64 ? r.UnsignedAt(h + 32, 8) : r.UnsignedAt(h + 20, 4);
    if (r.ok() && type != 8 /* SHT_NOBITS */) extend(off, len);
  }
  return std::min<std::uint64_t>(end, image.size());
}

std::optional<std::uint64_t> PeEnd(std::string_view image) {
  if (image.size() < 64 || image.compare(0, 2, "MZ") != 0) return std::nullopt;
  ByteReader r(image);
  const std::uint64_t pe = r.UnsignedAt(0x3C, 4);
  if (!r.ok() || pe > image.size() || image.size() - pe < 24 ||
      image.compare(pe, 4, std::string_view("PE\0\0", 4)) != 0)
    return std::nullopt;
  const std::uint64_t sections = r.UnsignedAt(pe + 6, 2);
  const std::uint64_t optSize = r.UnsignedAt(pe + 20, 2);
  const std::uint64_t table = pe + 24 + optSize;
  std::uint64_t end = table + sections * 40;
  for (std::uint64_t i = 0; i < sections; ++i) {
    const std::uint64_t rawSize = r.UnsignedAt(table + i * 40 + 16, 4);
    const std::uint64_t rawPtr = r.UnsignedAt(table + i * 40 + 20, 4);
    if (r.ok() && rawSize) end = std::max(end, rawPtr + rawSize);
  }
  if (!r.ok()) return std::nullopt;
  return std::min<std::uint64_t>(end, image.size());
}

std::vector<std::uint64_t> FindAll(std::string_view image, std::uint64_t from, const char* marker) {
  return FindAllOccurrences(image, std::string_view(marker, kMarkerSize), from);
}

std::uint64_t ScanFrom(std::string_view image, std::uint64_t from, std::string_view key) {
  return FindOccurrence(image, key, from);
}

}  // namespace

std::optional<std::uint64_t> FindOverlay(std::string_view image) {
  if (auto end = ElfEnd(image)) return end;
  return PeEnd(image);
}

// Every start- and end-marker position of the container, found once.
//
// Start key "#1!#" NAME 0xB6: for a NAME without 0xB6, it occurs exactly where a
// start marker is followed by NAME and then the first 0xB6, so a map from the
// raw name after each marker to its first position answers it.
//
// End key "!2!#" NAME matches as a prefix. For a NAME without '#' or '!', no
// marker can overlap the matched bytes, so it occurs at an end marker exactly
// when NAME is a prefix of that marker's segment (the bytes up to the next
// marker). Segments sorted by bytes put every extension of NAME in one run;
// a min-tree over that order gives the first position in the run.
struct BookImage::Index {
  std::uint64_t containerStart = 0;
  bool knownFormat = false;
  std::vector<std::uint64_t> starts;
  std::vector<std::uint64_t> nameEnds;  // first 0xB6 after each start marker, or kNone
  // Keys are copies of names up to kMaxIndexedName bytes, so a probe touches
  // only the index, not the image; longer names are looked up by scanning.
  std::unordered_map<std::string, std::uint64_t> firstStart;
  std::vector<std::string_view> segments;  // sorted
  std::vector<std::uint64_t> segmentPos;   // marker position of each sorted segment
  std::vector<std::uint64_t> minTree;      // iterative segment tree over segmentPos
  // The answer for every name that is itself a whole segment: the common case
  // costs one probe.
  std::unordered_map<std::string, std::uint64_t> firstEnd;

  std::uint64_t MinPos(std::size_t lo, std::size_t hi) const {
    std::uint64_t best = kNone;
    const std::size_t n = segmentPos.size();
    for (lo += n, hi += n; lo < hi; lo >>= 1, hi >>= 1) {
      if (lo & 1) best = std::min(best, minTree[lo++]);
      if (hi & 1) best = std::min(best, minTree[--hi]);
    }
    return best;
  }
};

BookImage::BookImage() = default;
BookImage::BookImage(std::string bytes) { Assign(std::move(bytes)); }
BookImage::~BookImage() = default;
BookImage::BookImage(BookImage&& other) noexcept { *this = std::move(other); }

BookImage& BookImage::operator=(BookImage&& other) noexcept {
  if (this == &other) return *this;
  const char* before = other.bytes_.data();
  bytes_ = std::move(other.bytes_);
  index_ = std::move(other.index_);
  other.Clear();
  // The index views the bytes; a short string's bytes move with it, so its
  // views must be made again.
  if (index_ && bytes_.data() != before) Assign(std::move(bytes_));
  return *this;
}

void BookImage::Clear() {
  bytes_.clear();
  index_.reset();
}

void BookImage::Assign(std::string bytes) {
  bytes_ = std::move(bytes);
  auto index = std::make_unique<Index>();
  const std::string_view image = bytes_;
  const auto overlay = FindOverlay(image);
  index->knownFormat = overlay.has_value();
  index->containerStart = overlay.value_or(0);

  index->starts = FindAll(image, index->containerStart, kStartMarker);
  const std::vector<std::uint64_t> ends = FindAll(image, index->containerStart, kEndMarker);

  // Names after start markers; the terminator cursor only moves forward, so
  // runs of markers without any terminator cost linear time. A "name" that
  // holds another start marker is damage (a writer never lets the marker
  // occur inside a name or stored data); it gives no name, which also keeps
  // overlapping names from costing memory quadratic in the image.
  index->nameEnds.reserve(index->starts.size());
  std::uint64_t terminator = 0;
  std::size_t nextStart = 0;
  for (std::uint64_t p : index->starts) {
    const std::uint64_t nameBegin = p + kMarkerSize;
    if (terminator != kNone && terminator < nameBegin) {
      const void* t = memchr(image.data() + nameBegin, kNameTerminator, image.size() - nameBegin);
      terminator = t ? static_cast<const char*>(t) - image.data() : kNone;
    }
    while (nextStart < index->starts.size() && index->starts[nextStart] < nameBegin) ++nextStart;
    const bool holdsMarker =
        nextStart < index->starts.size() && index->starts[nextStart] < terminator;
    const std::uint64_t end = holdsMarker ? kNone : terminator;
    index->nameEnds.push_back(end);
    if (end != kNone && end - nameBegin <= kMaxIndexedName)
      index->firstStart.emplace(image.substr(nameBegin, end - nameBegin), p);
  }

  // Segments after end markers, up to the next marker of either kind.
  std::vector<std::pair<std::string_view, std::uint64_t>> segs;
  segs.reserve(ends.size());
  std::size_t si = 0, ei = 0;
  for (std::uint64_t q : ends) {
    const std::uint64_t begin = q + kMarkerSize;
    while (si < index->starts.size() && index->starts[si] < begin) ++si;
    while (ei < ends.size() && ends[ei] < begin) ++ei;
    std::uint64_t next = image.size();
    if (si < index->starts.size()) next = std::min(next, index->starts[si]);
    if (ei < ends.size()) next = std::min(next, ends[ei]);
    segs.emplace_back(image.substr(begin, next - begin), q);
  }
  std::sort(segs.begin(), segs.end());
  const std::size_t n = segs.size();
  index->segments.reserve(n);
  index->segmentPos.reserve(n);
  for (const auto& [seg, pos] : segs) {
    index->segments.push_back(seg);
    index->segmentPos.push_back(pos);
  }
  index->minTree.assign(2 * n, kNone);
  for (std::size_t i = 0; i < n; ++i) index->minTree[n + i] = index->segmentPos[i];
  for (std::size_t i = n; i-- > 1;)
    index->minTree[i] = std::min(index->minTree[2 * i], index->minTree[2 * i + 1]);
  index->firstEnd.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view seg = index->segments[i];
    if (seg.size() > kMaxIndexedName || (i > 0 && index->segments[i - 1] == seg)) continue;
    const auto hi = std::partition_point(index->segments.begin() + i, index->segments.end(),
                                         [&](std::string_view s) { return s.starts_with(seg); });
    index->firstEnd.emplace(seg, index->MinPos(i, hi - index->segments.begin()));
  }

  index_ = std::move(index);
}

std::uint64_t BookImage::ContainerStart() const { return index_ ? index_->containerStart : 0; }

std::string_view BookImage::ProgramBytes() const {
  if (!index_) return {};
  if (index_->knownFormat) return std::string_view(bytes_).substr(0, index_->containerStart);
  if (index_->starts.size() < 2) return bytes_;
  return std::string_view(bytes_).substr(0, index_->starts[1]);
}

std::optional<std::string_view> BookImage::FindStored(std::string_view name) const {
  if (!index_) return std::nullopt;
  const std::string key = AsciiUpper(name);
  if (key.size() > kMaxIndexedName ||
      key.find(static_cast<char>(kNameTerminator)) != std::string::npos ||
      key.find(kStartMarker) != std::string::npos)
    return FindStoredByScan(name);

  const auto start = index_->firstStart.find(key);
  if (start == index_->firstStart.end()) return std::nullopt;
  const std::uint64_t dataBegin = start->second + kMarkerSize + key.size() + 1;

  std::uint64_t end;
  if (key.find_first_of("#!") != std::string::npos) {
    end = ScanFrom(bytes_, index_->containerStart, std::string(kEndMarker) + key);
  } else if (auto hit = index_->firstEnd.find(key); hit != index_->firstEnd.end()) {
    end = hit->second;
  } else {
    const auto& segs = index_->segments;
    const auto lo = std::lower_bound(segs.begin(), segs.end(), std::string_view(key));
    const auto hi = std::partition_point(lo, segs.end(),
                                         [&](std::string_view s) { return s.starts_with(key); });
    end = index_->MinPos(lo - segs.begin(), hi - segs.begin());
  }
  if (end == kNone || end < dataBegin) return std::string_view(bytes_).substr(dataBegin, 0);
  return std::string_view(bytes_).substr(dataBegin, end - dataBegin);
}

std::optional<std::string_view> BookImage::FindStoredByScan(std::string_view name) const {
  const std::string upper = AsciiUpper(name);
  const std::uint64_t from = ContainerStart();
  const std::uint64_t start = ScanFrom(
      bytes_, from, std::string(kStartMarker) + upper + static_cast<char>(kNameTerminator));
  if (start == kNone) return std::nullopt;
  const std::uint64_t dataBegin = start + kMarkerSize + upper.size() + 1;
  const std::uint64_t end = ScanFrom(bytes_, from, std::string(kEndMarker) + upper);
  if (end == kNone || end < dataBegin) return std::string_view(bytes_).substr(dataBegin, 0);
  return std::string_view(bytes_).substr(dataBegin, end - dataBegin);
}

bool BookImage::GetEntry(std::string_view name, std::string& text) const {
  const auto stored = FindStored(name);
  if (!stored) return false;
  text = Inflate(*stored);
  return true;
}

std::vector<BookImage::WalkItem> BookImage::Walk() const {
  std::vector<WalkItem> items;
  if (!index_ || bytes_.size() <= 10) return items;
  const std::uint64_t last = bytes_.size() - 11;  // markers in the last ten bytes are ignored
  for (std::size_t i = index_->knownFormat ? 0 : 1; i < index_->starts.size(); ++i) {
    const std::uint64_t p = index_->starts[i];
    if (p > last) break;
    const std::uint64_t end = index_->nameEnds[i];
    if (end == kNone) continue;
    const std::uint64_t begin = p + kMarkerSize;
    items.push_back(
        {std::string(TrimControl(std::string_view(bytes_).substr(begin, end - begin))), p});
  }
  return items;
}

std::vector<std::string> BookImage::EntryNames() const {
  std::vector<std::string> names;
  for (auto& item : Walk()) names.push_back(std::move(item.name));
  return names;
}

}  // namespace ebook
