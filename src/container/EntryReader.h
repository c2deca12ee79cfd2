#pragma once
// One entry's content read as it inflates: the stored bytes come from the
// image a slice at a time and the content leaves in the pieces the caller
// asks for, so memory stays the same whatever the entry's size. The content
// and its errors are those of BookImage::GetEntry; an error is raised only
// when the reading reaches it, after what inflated before it.
//
// The reader shares the image's bytes (a memory image's string, a file
// image's open file), so it may outlive the BookImage it came from and be
// read on another thread; one thread at a time reads one reader.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "container/BookImage.h"
#include "container/Inflate.h"

namespace ebook {

class EntryReader {
 public:
  // The reader of the entry `name` (any letter case), or nullptr when the
  // image has no such entry. Stored data too long for any entry raises
  // InflateError at once, as GetEntry does.
  static std::unique_ptr<EntryReader> Open(const BookImage& image, std::string_view name,
                                           std::size_t limit = kMaxEntrySize);
  ~EntryReader();
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // Up to `count` bytes of content into `out`; 0 only once the content has
  // ended. Damaged stored data, fewer stored bytes than the index promised
  // or content beyond the limit raise InflateError.
  std::size_t Read(char* out, std::size_t count);
  // Appends content to `text` until it holds `upTo` bytes or the content
  // ends; true when it ended. On an error `text` keeps what came before it.
  bool ReadInto(std::string& text, std::size_t upTo);
  bool finished() const { return finished_; }
  // Content bytes handed out so far.
  std::uint64_t delivered() const { return delivered_; }

 private:
  struct Stream;
  EntryReader(std::shared_ptr<const BookImage::Source> source, BookImage::StoredSpan span,
              std::size_t limit);
  // Refills the input slice; false when the stored bytes are used up.
  bool Refill();
  std::size_t ReadSome(char* out, std::size_t count);

  std::shared_ptr<const BookImage::Source> source_;
  std::uint64_t next_;  // image offset of the next stored byte to read
  std::uint64_t end_;   // image offset after the stored bytes
  std::size_t limit_;
  std::unique_ptr<Stream> stream_;
  std::string input_;
  bool finished_ = false;
  std::uint64_t delivered_ = 0;
  std::string name_;  // named in its errors
};

}  // namespace ebook
