#include "container/EntryReader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "container/BookImageSource.h"

namespace ebook {

namespace {

// Stored bytes read at a time: few reads, little memory.
constexpr std::size_t kInputSlice = std::size_t{64} << 10;

}  // namespace

struct EntryReader::Stream {
  z_stream zs{};
  bool open = false;
  ~Stream() {
    if (open) inflateEnd(&zs);
  }
};

std::unique_ptr<EntryReader> EntryReader::Open(const BookImage& image, std::string_view name,
                                               std::size_t limit) {
  const auto span = image.LocateStored(name);
  if (!span || !image.source_) return nullptr;
  // As GetEntry: stored data longer than any entry may inflate to is refused.
  if (span->size > kMaxEntrySize + (kMaxEntrySize >> 10))
    throw InflateError(Z_MEM_ERROR, std::string(name));
  std::unique_ptr<EntryReader> reader(new EntryReader(image.source_, *span, limit));
  reader->name_ = name;
  return reader;
}

EntryReader::EntryReader(std::shared_ptr<const BookImage::Source> source,
                         BookImage::StoredSpan span, std::size_t limit)
    : source_(std::move(source)),
      next_(span.offset),
      end_(span.offset + span.size),
      limit_(limit),
      stream_(new Stream) {
  const int rc = inflateInit(&stream_->zs);
  if (rc != Z_OK) throw InflateError(rc);
  stream_->open = true;
}

EntryReader::~EntryReader() = default;

bool EntryReader::Refill() {
  if (next_ >= end_) return false;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(end_ - next_, kInputSlice));
  if (input_.size() < want) input_.resize(kInputSlice);
  const std::size_t got = source_->ReadInto(next_, input_.data(), want);
  // The file shrank since it was indexed: the entry cannot be whole.
  if (got < want) throw InflateError(Z_BUF_ERROR);
  next_ += got;
  stream_->zs.next_in = reinterpret_cast<Bytef*>(input_.data());
  stream_->zs.avail_in = static_cast<uInt>(got);
  return true;
}

std::size_t EntryReader::Read(char* out, std::size_t count) {
  try {
    return ReadSome(out, count);
  } catch (InflateError& e) {
    e.NameEntry(name_);
    throw;
  }
}

std::size_t EntryReader::ReadSome(char* out, std::size_t count) {
  if (finished_ || count == 0) return 0;
  // One byte past the limit is enough to know the limit was passed.
  const std::uint64_t allowed = limit_ - std::min<std::uint64_t>(delivered_, limit_) + 1;
  const auto room = static_cast<uInt>(
      std::min<std::uint64_t>({count, allowed, std::numeric_limits<uInt>::max()}));
  z_stream& zs = stream_->zs;
  zs.next_out = reinterpret_cast<Bytef*>(out);
  zs.avail_out = room;
  while (zs.avail_out == room) {
    if (zs.avail_in == 0) Refill();
    const uInt inBefore = zs.avail_in;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      finished_ = true;  // bytes after the stream are ignored
      break;
    }
    // A book never uses a dictionary.
    if (rc == Z_NEED_DICT) throw InflateError(Z_DATA_ERROR);
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw InflateError(rc);
    // Nothing taken and nothing made: the stored data ends inside the stream.
    if (zs.avail_out == room && zs.avail_in == inBefore) throw InflateError(Z_BUF_ERROR);
  }
  const std::size_t produced = room - zs.avail_out;
  if (delivered_ + produced > limit_) throw InflateError(Z_MEM_ERROR);
  delivered_ += produced;
  return produced;
}

bool EntryReader::ReadInto(std::string& text, std::size_t upTo) {
  while (!finished_ && text.size() < upTo) {
    const std::size_t old = text.size();
    const std::size_t grow = std::min(upTo - old, std::max(old, kInputSlice));
    try {
      text.resize(old + grow);
    } catch (const std::bad_alloc&) {
      throw InflateError(Z_MEM_ERROR);
    }
    std::size_t got = 0;
    try {
      while (got < grow && !finished_) got += Read(text.data() + old + got, grow - got);
    } catch (...) {
      text.resize(old + got);
      throw;
    }
    text.resize(old + got);
  }
  return finished_;
}

}  // namespace ebook
