#pragma once
// Reads the searched pages of a book for one search worker, as
// BookImage::GetEntry reads them (same bytes, same errors), through one
// Inflater kept from page to page: whole, or in pieces of bounded size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "container/Inflate.h"

namespace ebook {

class BookImage;

class PageReader {
 public:
  explicit PageReader(const BookImage& image) : image_(image) {}

  // The inflated content of the entry `name`, valid until the next Read; an
  // empty view when the entry is missing. Damaged stored data, or fewer
  // stored bytes than the index promised, raises InflateError as GetEntry
  // does.
  std::string_view Read(std::string_view name);
  // The same content handed to `take` in pieces (see
  // Inflater::InflateInPieces); false when the entry is missing.
  bool ReadInPieces(std::string_view name, std::size_t pieceSize, std::size_t overlap,
                    const std::function<void(std::string_view, std::uint64_t)>& take);

 private:
  const BookImage& image_;
  Inflater inflater_;
};

}  // namespace ebook
