#pragma once
// Reads the searched pages of a book for one search worker, as
// BookImage::GetEntry reads them (same bytes, same errors), but without its
// per-page costs: one inflate stream is reset rather than made for each
// page, the page is inflated in one call straight into a buffer kept from
// page to page, and zlib keeps no window copy of it. On a book of small
// pages these costs come to more than a tenth of the inflate itself.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ebook {

class BookImage;

class PageReader {
 public:
  explicit PageReader(const BookImage& image);
  ~PageReader();
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  // The inflated content of the entry `name`, valid until the next Read; an
  // empty view when the entry is missing. Damaged stored data, or fewer
  // stored bytes than the index promised, raises InflateError as GetEntry
  // does.
  std::string_view Read(std::string_view name);

 private:
  struct Stream;
  const BookImage& image_;
  std::unique_ptr<Stream> stream_;
  std::string buffer_;  // its size is the capacity in use; only grows
};

}  // namespace ebook
