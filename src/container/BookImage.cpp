#include "container/BookImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/AsciiText.h"
#include "common/Occurrences.h"
#include "container/BookImageSource.h"
#include "container/Inflate.h"

namespace ebook {

namespace {

constexpr std::uint64_t kNone = kNotFound;
constexpr std::size_t kMaxIndexedName = 1024;
constexpr std::uint32_t kNoName = ~std::uint32_t{0};

// A name (or the head of a segment) in the index's name table, with the marker
// position it stands after.
struct NameRef {
  std::uint32_t offset;
  std::uint32_t size;
  std::uint64_t pos;
};

// Both markers' positions in one pass. Each marker has "!#" at its third
// byte, a pair rare in compressed data, so sixteen positions at a time are
// tested for it and only the few candidates are compared whole.
void FindMarkers(std::string_view image, std::uint64_t from, std::vector<std::uint64_t>& starts,
                 std::vector<std::uint64_t>& ends) {
  const std::string_view start(kStartMarker, kMarkerSize), end(kEndMarker, kMarkerSize);
  const char* const data = image.data();
  const std::uint64_t size = image.size();
  auto test = [&](std::uint64_t p) {
    const std::string_view here(data + p, kMarkerSize);
    if (here == start)
      starts.push_back(p);
    else if (here == end)
      ends.push_back(p);
  };
  std::uint64_t p = from;
  if (size < kMarkerSize || p > size - kMarkerSize) return;
#if defined(__SSE2__)
  const __m128i bang = _mm_set1_epi8('!'), hash = _mm_set1_epi8('#');
  for (; size - p >= 16 + kMarkerSize; p += 16) {
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 2));
    const __m128i fourth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 3));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(third, bang), _mm_cmpeq_epi8(fourth, hash))));
    while (mask) {
      test(p + static_cast<unsigned>(__builtin_ctz(mask)));
      mask &= mask - 1;
    }
  }
#endif
  for (; p + kMarkerSize <= size; ++p)
    if (data[p + 2] == '!' && data[p + 3] == '#') test(p);
}

}  // namespace

// Every start- and end-marker position of the container, found once.
//
// Start key "#1!#" NAME 0xB6: for a NAME without 0xB6, it occurs exactly where a
// start marker is followed by NAME and then the first 0xB6, so the first
// position of each raw name after a marker answers it.
//
// End key "!2!#" NAME matches as a prefix. For a NAME without '#' or '!', no
// marker can overlap the matched bytes, so it occurs at an end marker exactly
// when NAME is a prefix of that marker's segment (the bytes up to the next
// marker). Segments sorted by bytes put every extension of NAME in one run;
// a min-tree over that order gives the first position in the run. A probe
// name is at most kMaxIndexedName bytes, so only that many bytes of each
// segment (plus one, to tell a longer segment) are kept.
//
// Names and segment heads live in one table and are referred to by offset, so
// the index costs a few dozen bytes per entry and never the image's bytes.
struct BookImage::Index {
  std::uint64_t containerStart = 0;
  bool knownFormat = false;
  std::vector<std::uint64_t> starts;
  std::vector<std::uint64_t> nameEnds;     // first 0xB6 after each start marker, or kNone
  std::vector<std::uint32_t> nameOffsets;  // each start's name in the table, or kNoName
  std::string table;
  std::vector<NameRef> firstStart;     // by name; the first position of each name
  std::vector<NameRef> segments;       // by head bytes, then position
  std::vector<std::uint64_t> minTree;  // iterative segment tree over segment positions

  std::string_view View(const NameRef& ref) const {
    return std::string_view(table).substr(ref.offset, ref.size);
  }
  std::uint32_t Add(std::string_view bytes) {
    const auto offset = static_cast<std::uint32_t>(table.size());
    table.append(bytes);
    return offset;
  }
  // Orders references by their bytes, then by position.
  auto ByName() const {
    return [this](const NameRef& a, const NameRef& b) {
      const int order = View(a).compare(View(b));
      return order != 0 ? order < 0 : a.pos < b.pos;
    };
  }
  void AddNames(std::string_view image);
  void AddSegments(std::string_view image, const std::vector<std::uint64_t>& ends);
  std::uint64_t MinPos(std::size_t lo, std::size_t hi) const {
    std::uint64_t best = kNone;
    const std::size_t n = segments.size();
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
  size_ = other.size_;
  source_ = std::move(other.source_);
  index_ = std::move(other.index_);
  other.Clear();
  return *this;
}

void BookImage::Clear() {
  size_ = 0;
  source_.reset();
  index_.reset();
}

void BookImage::Build(std::string_view image) {
  auto index = std::make_unique<Index>();
  const auto overlay = FindOverlay(image);
  index->knownFormat = overlay.has_value();
  index->containerStart = overlay.value_or(0);
  std::vector<std::uint64_t> ends;
  FindMarkers(image, index->containerStart, index->starts, ends);
  index->AddNames(image);
  index->AddSegments(image, ends);
  index->table.shrink_to_fit();
  index_ = std::move(index);
}

// Names after start markers; the terminator cursor only moves forward, so
// runs of markers without any terminator cost linear time. A "name" that
// holds another start marker is damage (a writer never lets the marker occur
// inside a name or stored data); it gives no name, which also keeps
// overlapping names from costing memory quadratic in the image.
void BookImage::Index::AddNames(std::string_view image) {
  nameEnds.reserve(starts.size());
  nameOffsets.reserve(starts.size());
  firstStart.reserve(starts.size());
  std::uint64_t terminator = 0;
  std::size_t nextStart = 0;
  for (std::uint64_t p : starts) {
    const std::uint64_t nameBegin = p + kMarkerSize;
    if (terminator != kNone && terminator < nameBegin) {
      const void* t = memchr(image.data() + nameBegin, kNameTerminator, image.size() - nameBegin);
      terminator = t ? static_cast<const char*>(t) - image.data() : kNone;
    }
    while (nextStart < starts.size() && starts[nextStart] < nameBegin) ++nextStart;
    const bool holdsMarker = nextStart < starts.size() && starts[nextStart] < terminator;
    const std::uint64_t end = holdsMarker ? kNone : terminator;
    nameEnds.push_back(end);
    if (end != kNone && end - nameBegin <= kMaxIndexedName) {
      const auto size = static_cast<std::uint32_t>(end - nameBegin);
      const std::uint32_t offset = Add(image.substr(nameBegin, size));
      nameOffsets.push_back(offset);
      firstStart.push_back({offset, size, p});
    } else {
      nameOffsets.push_back(kNoName);
    }
  }
  std::sort(firstStart.begin(), firstStart.end(), ByName());
  firstStart.erase(
      std::unique(firstStart.begin(), firstStart.end(),
                  [&](const NameRef& a, const NameRef& b) { return View(a) == View(b); }),
      firstStart.end());
}

// Segments after end markers, up to the next marker of either kind.
void BookImage::Index::AddSegments(std::string_view image, const std::vector<std::uint64_t>& ends) {
  segments.reserve(ends.size());
  std::size_t si = 0, ei = 0;
  for (std::uint64_t q : ends) {
    const std::uint64_t begin = q + kMarkerSize;
    while (si < starts.size() && starts[si] < begin) ++si;
    while (ei < ends.size() && ends[ei] < begin) ++ei;
    std::uint64_t next = image.size();
    if (si < starts.size()) next = std::min(next, starts[si]);
    if (ei < ends.size()) next = std::min(next, ends[ei]);
    const std::uint64_t size = std::min<std::uint64_t>(next - begin, kMaxIndexedName + 1);
    const std::uint32_t offset = Add(image.substr(begin, size));
    segments.push_back({offset, static_cast<std::uint32_t>(size), q});
  }
  std::sort(segments.begin(), segments.end(), ByName());
  const std::size_t n = segments.size();
  minTree.assign(2 * n, kNone);
  for (std::size_t i = 0; i < n; ++i) minTree[n + i] = segments[i].pos;
  for (std::size_t i = n; i-- > 1;) minTree[i] = std::min(minTree[2 * i], minTree[2 * i + 1]);
}

std::uint64_t BookImage::ContainerStart() const { return index_ ? index_->containerStart : 0; }

std::string BookImage::ProgramBytes() const {
  if (!index_) return {};
  if (index_->knownFormat) return ReadBytes(0, index_->containerStart);
  if (index_->starts.size() < 2) return AllBytes();
  return ReadBytes(0, index_->starts[1]);
}

std::optional<BookImage::StoredSpan> BookImage::LocateStored(std::string_view name) const {
  if (!index_) return std::nullopt;
  const std::string key = AsciiUpper(name);
  if (key.size() > kMaxIndexedName ||
      key.find(static_cast<char>(kNameTerminator)) != std::string::npos ||
      key.find(kStartMarker) != std::string::npos)
    return LocateStoredByScan(name);

  const Index& index = *index_;
  const auto start =
      std::lower_bound(index.firstStart.begin(), index.firstStart.end(), std::string_view(key),
                       [&](const NameRef& ref, std::string_view k) { return index.View(ref) < k; });
  if (start == index.firstStart.end() || index.View(*start) != key) return std::nullopt;
  const std::uint64_t dataBegin = start->pos + kMarkerSize + key.size() + 1;

  std::uint64_t end;
  if (key.find_first_of("#!") != std::string::npos) {
    end = ScanFrom(index.containerStart, std::string(kEndMarker) + key);
  } else {
    const auto& segs = index.segments;
    const auto lo = std::lower_bound(
        segs.begin(), segs.end(), std::string_view(key),
        [&](const NameRef& ref, std::string_view k) { return index.View(ref) < k; });
    const auto hi = std::partition_point(
        lo, segs.end(), [&](const NameRef& ref) { return index.View(ref).starts_with(key); });
    end = index.MinPos(lo - segs.begin(), hi - segs.begin());
  }
  if (end == kNone || end < dataBegin) return StoredSpan{dataBegin, 0};
  return StoredSpan{dataBegin, end - dataBegin};
}

std::optional<BookImage::StoredSpan> BookImage::LocateStoredByScan(std::string_view name) const {
  if (!index_) return std::nullopt;
  const std::string upper = AsciiUpper(name);
  const std::uint64_t from = ContainerStart();
  const std::uint64_t start =
      ScanFrom(from, std::string(kStartMarker) + upper + static_cast<char>(kNameTerminator));
  if (start == kNone) return std::nullopt;
  const std::uint64_t dataBegin = start + kMarkerSize + upper.size() + 1;
  const std::uint64_t end = ScanFrom(from, std::string(kEndMarker) + upper);
  if (end == kNone || end < dataBegin) return StoredSpan{dataBegin, 0};
  return StoredSpan{dataBegin, end - dataBegin};
}

std::optional<std::string> BookImage::FindStored(std::string_view name) const {
  const auto span = LocateStored(name);
  if (!span) return std::nullopt;
  return ReadBytes(span->offset, span->size);
}

std::optional<std::string> BookImage::FindStoredByScan(std::string_view name) const {
  const auto span = LocateStoredByScan(name);
  if (!span) return std::nullopt;
  return ReadBytes(span->offset, span->size);
}

namespace {

// Refuses stored data longer than any entry may inflate to, before reading it.
void CheckStoredSize(const BookImage::StoredSpan& span) {
  if (span.size > kMaxEntrySize + (kMaxEntrySize >> 10)) throw InflateError(-4 /* Z_MEM_ERROR */);
}

// What GetEntry keeps from call to call on each thread: extracting thousands
// of entries then costs one read and one inflate each, without allocating,
// zero-filling and growing buffers every time.
struct EntryScratch {
  std::string stored;
  Inflater inflater;
  void Trim() {
    constexpr std::size_t kKept = std::size_t{4} << 20;
    if (stored.capacity() > kKept) std::string().swap(stored);
    inflater.Trim(kKept);
  }
};

}  // namespace

std::optional<std::string> BookImage::ReadStoredEntry(std::string_view name) const {
  const auto span = LocateStored(name);
  if (!span) return std::nullopt;
  CheckStoredSize(*span);
  std::string stored;
  try {
    stored = ReadBytes(span->offset, span->size);
  } catch (const std::bad_alloc&) {
    throw InflateError(-4 /* Z_MEM_ERROR */);
  }
  if (stored.size() < span->size) throw InflateError(-5 /* Z_BUF_ERROR */);
  return stored;
}

bool BookImage::GetEntry(std::string_view name, std::string& text) const {
  const auto span = LocateStored(name);
  if (!span) return false;
  thread_local EntryScratch scratch;
  try {
    CheckStoredSize(*span);
    RefuseUnholdableRead(span->size);
    scratch.stored.resize(static_cast<std::size_t>(span->size));
    const std::size_t got =
        source_->ReadInto(span->offset, scratch.stored.data(), scratch.stored.size());
    if (got < span->size) throw InflateError(-5 /* Z_BUF_ERROR */);
    text.assign(scratch.inflater.Inflate(scratch.stored));
  } catch (const std::bad_alloc&) {
    scratch.Trim();
    throw InflateError(-4 /* Z_MEM_ERROR */, std::string(name));
  } catch (InflateError& e) {
    // Whoever shows it can say which entry is damaged.
    scratch.Trim();
    e.NameEntry(name);
    throw;
  } catch (...) {
    scratch.Trim();
    throw;
  }
  scratch.Trim();
  return true;
}

std::vector<BookImage::WalkItem> BookImage::Walk() const {
  std::vector<WalkItem> items;
  if (!index_ || size_ <= 10) return items;
  const std::uint64_t last = size_ - 11;  // markers in the last ten bytes are ignored
  for (std::size_t i = index_->knownFormat ? 0 : 1; i < index_->starts.size(); ++i) {
    const std::uint64_t p = index_->starts[i];
    if (p > last) break;
    const std::uint64_t end = index_->nameEnds[i];
    if (end == kNone) continue;
    const std::uint64_t begin = p + kMarkerSize;
    const std::uint32_t offset = index_->nameOffsets[i];
    const std::string name = offset != kNoName ? index_->table.substr(offset, end - begin)
                                               : ReadBytes(begin, end - begin);
    items.push_back({std::string(TrimControl(name)), p});
  }
  return items;
}

std::string BookImage::EntryCutShort() const {
  if (!index_ || size_ <= 10) return {};
  const std::uint64_t last = size_ - 11;
  const std::size_t first = index_->knownFormat ? 0 : 1;
  for (std::size_t i = index_->starts.size(); i-- > first;) {
    const std::uint64_t p = index_->starts[i];
    const std::uint64_t end = index_->nameEnds[i];
    if (p > last || end == kNone) continue;
    const std::uint64_t begin = p + kMarkerSize;
    const std::uint32_t offset = index_->nameOffsets[i];
    const std::string name = offset != kNoName ? index_->table.substr(offset, end - begin)
                                               : ReadBytes(begin, end - begin);
    // No end key after its own data: it runs on to the end of the image.
    if (ScanFrom(end + 1, std::string(kEndMarker) + AsciiUpper(name)) != kNone) return {};
    return std::string(TrimControl(name));  // as the walk names it
  }
  return {};
}

std::vector<std::string> BookImage::EntryNames() const {
  std::vector<std::string> names;
  for (auto& item : Walk()) names.push_back(std::move(item.name));
  return names;
}

}  // namespace ebook
