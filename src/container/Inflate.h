#pragma once
// zlib inflate of an entry's stored data: one stream and one buffer kept from
// entry to entry (the search reads thousands of small pages), or a one-shot
// call for a single entry.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/ExplainedError.h"

namespace ebook {

// Raised when stored data cannot be inflated; the message is zlib's own text
// for the return code ("data error", "buffer error", ...). Reading an entry
// by its name (BookImage::GetEntry, EntryReader) names the entry in it.
class InflateError : public std::runtime_error, public ExplainedError {
 public:
  explicit InflateError(int zlibCode, std::string entry = {});
  // Stored data of `entry` that ends before its stream does ("buffer error").
  static InflateError CutShort(std::string entry);
  int code() const { return code_; }
  // The entry whose stored data it is, "" when not known.
  const std::string& entry() const { return entry_; }
  void NameEntry(std::string_view entry) {
    if (entry_.empty()) entry_ = entry;
  }
  // What is wrong with the stored data, zlib's text after it: "it ends
  // before its zlib stream does; the book file was cut short (truncated) or
  // not copied whole (zlib: buffer error)".
  std::string Reason() const;
  // The same for the reader, naming the entry, in lines: "This book is
  // damaged: the stored data of its entry "A.HTM" ends before ...".
  std::string Explained() const override;

 private:
  int code_;
  std::string entry_;
};

// The largest entry content inflated; beyond it (or when memory runs out)
// the inflate raises "insufficient memory".
inline constexpr std::size_t kMaxEntrySize = std::size_t{1} << 30;

// Inflates zlib streams (RFC 1950). Bytes after the end of a stream are
// ignored; `consumed`, when given, receives how many input bytes the stream
// took. Empty or truncated input raises "buffer error"; content beyond
// `limit` bytes raises "insufficient memory".
//
// The stream is reset rather than made again for each entry, and each entry
// is inflated in one call when the room allows, so zlib keeps no window copy
// of it: on a book of small pages these costs come to more than a tenth of
// the inflate itself.
class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The content, in a buffer kept for the next call: valid until then.
  std::string_view Inflate(std::string_view stored, std::size_t* consumed = nullptr,
                           std::size_t limit = kMaxEntrySize);
  // The content in pieces of at most `pieceSize` new bytes, so that memory
  // does not grow with the content: `take(view, offset)` gets each piece in
  // order, `offset` being where `view` starts in the content. After the
  // first, each view starts with the last `overlap` bytes of the one before,
  // so that something that lies across two pieces is whole in one view.
  // Errors are those of Inflate, raised after the pieces before them.
  void InflateInPieces(std::string_view stored, std::size_t pieceSize, std::size_t overlap,
                       const std::function<void(std::string_view, std::uint64_t)>& take,
                       std::size_t limit = kMaxEntrySize);
  // Lets go of the kept buffer when it holds more than `keep` bytes.
  void Trim(std::size_t keep);
  // The content in a string of its own, sized to it.
  std::string InflateToString(std::string_view stored, std::size_t* consumed = nullptr,
                              std::size_t limit = kMaxEntrySize);

 private:
  struct Stream;
  // Makes the stream ready for a new entry.
  void Reset();
  // Inflates into `room` (grown as needed, never shrunk); returns the length.
  std::size_t InflateInto(std::string_view stored, std::string& room, std::size_t* consumed,
                          std::size_t limit);

  std::unique_ptr<Stream> stream_;
  std::string buffer_;  // its size is the capacity in use; only grows
};

// One entry, one stream.
std::string Inflate(std::string_view stored, std::size_t* consumed = nullptr,
                    std::size_t limit = kMaxEntrySize);

}  // namespace ebook
