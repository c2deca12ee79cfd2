/*
 * Searches byte strings for a needle and replaces it. FindAllOccurrences steps through the
 * haystack with FindOccurrence, and FindAllOccurrencesOnCores runs it on pieces through
 * RunOrdered, then joins the hits in order. Positions count from the start of the whole haystack,
 * whatever `from` is. ReplaceAll does its own scan, as its matches must not overlap.
 */
#include "common/Occurrences.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "common/OrderedWork.h"

namespace ebook {

std::uint64_t FindOccurrence(std::string_view haystack, std::string_view needle,
                             std::uint64_t from) {
  // Past the end, the subtraction of `from` from the size below would wrap around; `from` equal to
  // the size is still a valid, empty rest.
  if (from > haystack.size()) return kNotFound;
#if defined(__GLIBC__)
  // glibc's memmem is a two-way search: linear whatever the input.
  const void* hit =
      memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
  return hit ? static_cast<std::uint64_t>(static_cast<const char*>(hit) - haystack.data())
             : kNotFound;
#else
  // Boyer-Moore with its good-suffix rule: linear for a first occurrence,
  // where a plain find is quadratic on repetitive input.
  if (needle.empty()) return from;
  const auto begin = haystack.begin() + static_cast<std::ptrdiff_t>(from);
  const auto hit =
      std::search(begin, haystack.end(), std::boyer_moore_searcher(needle.begin(), needle.end()));
  return hit == haystack.end() ? kNotFound : static_cast<std::uint64_t>(hit - haystack.begin());
#endif
}

std::vector<std::uint64_t> FindAllOccurrences(std::string_view haystack, std::string_view needle,
                                              std::uint64_t from) {
  std::vector<std::uint64_t> hits;
  if (needle.empty()) return hits;
  while (from + needle.size() <= haystack.size()) {
    const std::uint64_t at = FindOccurrence(haystack, needle, from);
    if (at == kNotFound) break;
    hits.push_back(at);
    // One byte on, not a whole needle, so that overlapping occurrences are found.
    from = at + 1;
  }
  return hits;
}

std::vector<std::uint64_t> FindAllOccurrencesOnCores(std::string_view haystack,
                                                     std::string_view needle, std::uint64_t from) {
  constexpr std::uint64_t kPiece = std::uint64_t{4} << 20;
  if (needle.empty() || from >= haystack.size()) return {};
  // Rounded up so that a short last piece counts: 9 MiB from 0 make 3 pieces of 4, 4 and 1 MiB.
  const std::uint64_t pieces = (haystack.size() - from + kPiece - 1) / kPiece;
  std::vector<std::uint64_t> hits;
  // Piece i holds the occurrences that start in it, which may end in the next.
  RunOrdered<std::vector<std::uint64_t>>(
      static_cast<std::size_t>(pieces), OrderedOptions(),
      [&] {
        return [&](std::size_t i) {
          const std::uint64_t begin = from + i * kPiece;
          const std::uint64_t end = std::min<std::uint64_t>(begin + kPiece, haystack.size());
          // The view runs needle.size() - 1 bytes past `end`: enough for a hit starting at end -
          // 1, too short for one starting at `end`, which the next piece reports. So no hit is
          // lost or doubled. It starts at 0 to keep positions absolute.
          return FindAllOccurrences(
              haystack.substr(0, std::min<std::uint64_t>(end + needle.size() - 1, haystack.size())),
              needle, begin);
        };
      },
      [&](std::size_t, std::vector<std::uint64_t>&& piece) {
        // Pieces arrive in item order on the calling thread, so appending needs no lock and keeps
        // the positions increasing.
        hits.insert(hits.end(), piece.begin(), piece.end());
        return true;
      });
  return hits;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  // `text` shrinks past each match, so `to` is never searched: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
    out.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return out.append(text);
}

}  // namespace ebook
