/*
 * Fetches an entry's stored bytes from the image and inflates them, whole or in pieces, through
 * the one Inflater it keeps.
 */
#include "search/PageReader.h"

#include "container/BookImage.h"

namespace ebook {

std::string_view PageReader::Read(std::string_view name) {
  const auto stored = image_.ReadStoredEntry(name);
  // Looks the same as an entry without content; ReadInPieces tells the two apart.
  if (!stored) return {};
  return inflater_.Inflate(*stored);
}

bool PageReader::ReadInPieces(std::string_view name, std::size_t pieceSize, std::size_t overlap,
                              const std::function<void(std::string_view, std::uint64_t)>& take) {
  const auto stored = image_.ReadStoredEntry(name);
  if (!stored) return false;
  inflater_.InflateInPieces(*stored, pieceSize, overlap, take);
  return true;
}

}  // namespace ebook
