#include "search/FoldedFind.h"

#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ebook {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// A page byte t matches the word byte c when (t | fold) == c, with fold 0x20
// for a lower-case letter c (so that its capital matches too) and 0 for any
// other byte.
unsigned char FoldFor(unsigned char c) { return c >= 'a' && c <= 'z' ? 0x20 : 0; }

bool Matches(unsigned char t, unsigned char c) {
  return static_cast<unsigned char>(t | FoldFor(c)) == c;
}

// Lower-cases, then searches: the plain way, linear in time (glibc's memmem
// is a two-way search).
std::size_t FindByCopy(std::string_view text, std::string_view word) {
  std::string lowered(text);
  for (char& ch : lowered)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + ('a' - 'A'));
#if defined(__GLIBC__)
  const void* at = memmem(lowered.data(), lowered.size(), word.data(), word.size());
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - lowered.data()) : kNone;
#else
  return std::string_view(lowered).find(word);
#endif
}

// Compares word bytes 1 .. k-2 at `at` (the first and last have matched).
// `budget` counts the bytes compared; the caller hands over to FindByCopy
// when it runs out, which keeps a page full of near-matches linear.
bool MiddleMatches(const unsigned char* at, std::string_view word, std::size_t& budget) {
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    if (budget == 0) return false;
    --budget;
    if (!Matches(at[i], static_cast<unsigned char>(word[i]))) return false;
  }
  return true;
}

}  // namespace

std::size_t FindFolded(std::string_view text, std::string_view word) {
  const std::size_t k = word.size();
  const std::size_t n = text.size();
  if (k == 0) return 0;
  if (k > n) return kNone;
  for (char c : word)
    if (c >= 'A' && c <= 'Z') return kNone;

  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char first = static_cast<unsigned char>(word.front());
  const unsigned char last = static_cast<unsigned char>(word.back());
  std::size_t budget = 4 * n + 64;
  std::size_t p = 0;

#if defined(__SSE2__)
  // Sixteen positions at a time: keep those where the first and the last
  // byte of the word match, then compare the middle of each.
  const __m128i firstFold = _mm_set1_epi8(static_cast<char>(FoldFor(first)));
  const __m128i firstWant = _mm_set1_epi8(static_cast<char>(first));
  const __m128i lastFold = _mm_set1_epi8(static_cast<char>(FoldFor(last)));
  const __m128i lastWant = _mm_set1_epi8(static_cast<char>(last));
  for (; p + k - 1 + 16 <= n; p += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p + k - 1));
    const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), firstWant),
                                      _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), lastWant));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    while (mask != 0) {
      const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
      if (MiddleMatches(t + at, word, budget)) return at;
      if (budget == 0) return FindByCopy(text, word);
      mask &= mask - 1;
    }
  }
#endif

  for (; p + k <= n; ++p) {
    if (!Matches(t[p], first) || !Matches(t[p + k - 1], last)) continue;
    if (MiddleMatches(t + p, word, budget)) return p;
    if (budget == 0) return FindByCopy(text, word);
  }
  return kNone;
}

}  // namespace ebook
