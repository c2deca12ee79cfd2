#pragma once
// Reads the searched pages of a book for one search worker, as
// BookImage::GetEntry reads them (same bytes, same errors), through one
// Inflater kept from page to page.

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

 private:
  const BookImage& image_;
  Inflater inflater_;
};

}  // namespace ebook
