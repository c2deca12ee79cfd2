#include "search/OccurrenceCount.h"

#include <algorithm>

#include "common/LetterCase.h"
#include "search/FoldedFind.h"
#include "search/SearchRanking.h"

namespace ebook {

OccurrenceCounter::OccurrenceCounter(std::string_view query)
    : query_(FoldQuotes(query)),
      foldBeyondAscii_(std::any_of(query_.begin(), query_.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {}

void OccurrenceCounter::Add(std::string_view text) {
  if (query_.empty() || text.empty()) return;
  // Folding works character by character, so the pieces fold alike apart.
  pending_ += foldBeyondAscii_ ? LowerUtf8(FoldQuotes(text)) : FoldQuotes(text);
  std::size_t from = 0;  // where the next occurrence may begin
  for (;;) {
    const std::size_t at = FindFolded(std::string_view(pending_).substr(from), query_);
    if (at == std::string_view::npos) break;
    ++count_;
    from += at + query_.size();
  }
  // Keep only what an occurrence ending in a later piece could begin with.
  const std::size_t tail =
      pending_.size() >= query_.size() ? pending_.size() - query_.size() + 1 : 0;
  pending_.erase(0, std::max(from, tail));
}

}  // namespace ebook
