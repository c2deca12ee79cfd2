#include "container/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace ebook {

InflateError::InflateError(int zlibCode, std::string entry)
    : std::runtime_error(zError(zlibCode)), code_(zlibCode), entry_(std::move(entry)) {}

InflateError InflateError::CutShort(std::string entry) {
  return InflateError(Z_BUF_ERROR, std::move(entry));
}

namespace {

// What the stored data does wrong, and what that tells of the book file.
struct Damage {
  const char* what;
  const char* why;
};

Damage DamageOf(int code) {
  switch (code) {
    case Z_BUF_ERROR:
      return {"ends before its zlib stream does",
              "the book file was cut short (truncated) or not copied whole"};
    case Z_DATA_ERROR:
      return {"is corrupt", nullptr};
    case Z_MEM_ERROR:
      return {"is too large to unpack, or memory ran out", nullptr};
    default:
      return {"cannot be unpacked", nullptr};
  }
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

std::string InflateError::Reason() const {
  const Damage d = DamageOf(code_);
  return std::string("it ") + d.what + (d.why ? std::string("; ") + d.why : std::string()) +
         " (zlib: " + what() + ")";
}

std::string InflateError::Explained() const {
  const Damage d = DamageOf(code_);
  const std::string which = entry_.empty() ? "an entry" : "its entry \"" + entry_ + "\"";
  // A line each, so that a box breaks none of them inside a word.
  return "This book is damaged: the stored data of " + which + " " + d.what + ".\n" +
         (d.why ? Capitalised(d.why) + ".\n" : std::string()) + "(zlib: " + what() + ")";
}

// Ends the inflate stream on every way out.
struct Inflater::Stream {
  z_stream zs{};
  bool open = false;
  ~Stream() {
    if (open) inflateEnd(&zs);
  }
};

namespace {

void Resize(std::string& room, std::size_t size) {
  try {
    room.resize(size);
  } catch (const std::bad_alloc&) {
    throw InflateError(Z_MEM_ERROR);
  }
}

}  // namespace

Inflater::Inflater() : stream_(new Stream) {}

Inflater::~Inflater() = default;

std::string_view Inflater::Inflate(std::string_view stored, std::size_t* consumed,
                                   std::size_t limit) {
  // An entry read after a very large one does not keep its room.
  if (buffer_.size() > (std::size_t{64} << 20)) std::string().swap(buffer_);
  // Room for a page several times its stored size, and more when it needs
  // it. Growing the room fills it, so the first guess stays below 16 MiB
  // (or the stored size, when that is larger): a caller that hands more than
  // the entry's own bytes pays no more than its content.
  constexpr std::size_t kLargestGuess = std::size_t{16} << 20;
  const std::size_t guess =
      std::max(std::min(stored.size(), kLargestGuess / 4) * 4, std::min(stored.size(), limit));
  const std::size_t wanted =
      std::min<std::size_t>(std::max<std::size_t>(guess, std::size_t{64} << 10), limit);
  if (buffer_.size() < wanted) Resize(buffer_, wanted);
  const std::size_t produced = InflateInto(stored, buffer_, consumed, limit);
  return std::string_view(buffer_.data(), produced);
}

std::string Inflater::InflateToString(std::string_view stored, std::size_t* consumed,
                                      std::size_t limit) {
  // Start near the stored size (capped, so a caller passing a long tail does
  // not pay for it) and double.
  std::string out;
  Resize(out, std::min<std::size_t>(
                  std::clamp<std::size_t>((stored.size() + 255) / 256 * 256, 256, 1 << 20), limit));
  out.resize(InflateInto(stored, out, consumed, limit));
  return out;
}

void Inflater::Trim(std::size_t keep) {
  if (buffer_.size() > keep) std::string().swap(buffer_);
}

void Inflater::Reset() {
  const int rc = stream_->open ? inflateReset(&stream_->zs) : inflateInit(&stream_->zs);
  if (rc != Z_OK) throw InflateError(rc);
  stream_->open = true;
}

std::size_t Inflater::InflateInto(std::string_view stored, std::string& room, std::size_t* consumed,
                                  std::size_t limit) {
  Reset();
  z_stream& zs = stream_->zs;
  int rc = Z_OK;

  std::size_t produced = 0;
  std::string_view in = stored;
  for (;;) {
    // zlib counts in 32 bits; feed very large inputs in slices.
    const uInt inChunk =
        static_cast<uInt>(std::min<std::size_t>(in.size(), std::numeric_limits<uInt>::max()));
    const uInt outChunk = static_cast<uInt>(
        std::min<std::size_t>(room.size() - produced, std::numeric_limits<uInt>::max()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = inChunk;
    zs.next_out = reinterpret_cast<Bytef*>(room.data() + produced);
    zs.avail_out = outChunk;

    // Finishing in one call lets zlib skip its window; a call that cannot
    // finish says Z_BUF_ERROR, which only means an error when the input ran
    // out with room left for output.
    rc = inflate(&zs, Z_FINISH);
    in.remove_prefix(inChunk - zs.avail_in);
    produced += outChunk - zs.avail_out;

    if (rc == Z_STREAM_END) break;
    // Z_NEED_DICT has no text of its own; a book never uses a dictionary.
    if (rc == Z_NEED_DICT) throw InflateError(Z_DATA_ERROR);
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw InflateError(rc);
    if (produced < room.size()) {
      if (!in.empty()) continue;        // a slice of a very large input
      throw InflateError(Z_BUF_ERROR);  // truncated
    }
    // A damaged or hostile entry may inflate without end; no page needs more.
    if (room.size() >= limit) throw InflateError(Z_MEM_ERROR);
    Resize(room, std::min(std::max<std::size_t>(room.size() * 2, 256), limit));
  }
  if (consumed) *consumed = stored.size() - in.size();
  return produced;
}

void Inflater::InflateInPieces(std::string_view stored, std::size_t pieceSize, std::size_t overlap,
                               const std::function<void(std::string_view, std::uint64_t)>& take,
                               std::size_t limit) {
  Reset();
  z_stream& zs = stream_->zs;
  pieceSize = std::clamp<std::size_t>(pieceSize, 1, std::numeric_limits<uInt>::max());
  if (buffer_.size() > (std::size_t{64} << 20)) std::string().swap(buffer_);
  if (buffer_.size() < overlap + pieceSize) Resize(buffer_, overlap + pieceSize);
  std::size_t kept = 0;      // bytes of the previous piece at the buffer's start
  std::uint64_t offset = 0;  // where the buffer's start lies in the content
  std::uint64_t total = 0;
  std::string_view in = stored;
  for (;;) {
    const uInt inChunk =
        static_cast<uInt>(std::min<std::size_t>(in.size(), std::numeric_limits<uInt>::max()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = inChunk;
    zs.next_out = reinterpret_cast<Bytef*>(buffer_.data() + kept);
    zs.avail_out = static_cast<uInt>(pieceSize);
    // As in InflateInto: Z_BUF_ERROR only says the call could not finish.
    const int rc = inflate(&zs, Z_FINISH);
    in.remove_prefix(inChunk - zs.avail_in);
    const std::size_t produced = pieceSize - zs.avail_out;
    total += produced;
    if (rc == Z_NEED_DICT) throw InflateError(Z_DATA_ERROR);
    if (rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END) throw InflateError(rc);
    if (total > limit) throw InflateError(Z_MEM_ERROR);
    const bool full = zs.avail_out == 0;
    if (rc == Z_STREAM_END || full) {
      if (produced > 0 || total == 0)
        take(std::string_view(buffer_.data(), kept + produced), offset);
      if (rc == Z_STREAM_END) return;
      // The next view starts with the end of this one.
      const std::size_t keep = std::min(overlap, kept + produced);
      std::memmove(buffer_.data(), buffer_.data() + kept + produced - keep, keep);
      offset += kept + produced - keep;
      kept = keep;
    } else if (in.empty() || (produced == 0 && zs.avail_in == inChunk)) {
      throw InflateError(Z_BUF_ERROR);  // truncated, or stuck
    }
  }
}

std::string Inflate(std::string_view stored, std::size_t* consumed, std::size_t limit) {
  return Inflater().InflateToString(stored, consumed, limit);
}

}  // namespace ebook
