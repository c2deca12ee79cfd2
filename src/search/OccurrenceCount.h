#pragma once
// Counting a search text in a page's visible text as ranking counts it: one
// occurrence after another without overlapping, with straight and
// typographic quotes alike (FoldQuotes) and letters folded as the search
// folds them. The text comes in pieces of whole characters, as VisibleText
// gives it, so the search counts while it reads a page.

#include <cstddef>
#include <string>
#include <string_view>

namespace ebook {

class OccurrenceCounter {
 public:
  // `query` as FullTextSearch::NormalizeQuery makes it; empty counts nothing.
  explicit OccurrenceCounter(std::string_view query);

  // The next piece of the text.
  void Add(std::string_view text);
  std::size_t count() const { return count_; }

 private:
  std::string query_;
  bool foldBeyondAscii_;
  std::string pending_;  // text a next occurrence may still begin in
  std::size_t count_ = 0;
};

}  // namespace ebook
