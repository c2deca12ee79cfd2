#pragma once
// What the search learns of one page, gathered piece by piece as the page is
// inflated, so that a page costs memory for a piece and not for its size:
// whether the search text occurs in the page's visible text (see
// VisibleText), a line of that text around the first match, and the page's
// decoded title. Matching folds letter case as page names do (see
// LetterCase); a match may run across any number of pieces.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/OccurrenceCount.h"
#include "search/VisibleText.h"

namespace ebook {

// A line of a page's text around a match, and where the match stands in it.
struct MatchContext {
  std::string text;  // UTF-8; "…" marks text left out at either end
  std::size_t matchBegin = 0;
  std::size_t matchEnd = 0;
};

class PageScan {
 public:
  // `query` as FullTextSearch::NormalizeQuery makes it; `markup` false for
  // a text file; `count`: also count the query's occurrences in the whole
  // page as ranking counts them (OccurrenceCounter).
  PageScan(std::string_view query, bool markup, bool count = false);

  // How many bytes of the previous piece each piece must repeat: none, the
  // scan keeps what it needs.
  std::size_t overlap() const { return 0; }
  // The page's bytes from `offset` on; pieces come in order, and bytes
  // already taken are skipped.
  void Take(std::string_view view, std::uint64_t offset);
  // The page has ended.
  void Finish();

  bool found() const { return found_; }
  // After Finish: the first match's context.
  const MatchContext& context() const { return context_; }
  // After Finish, when counting: the occurrences in the page.
  std::optional<std::size_t> occurrences() const {
    return counter_ ? std::optional<std::size_t>(counter_->count()) : std::nullopt;
  }
  // The decoded title (UTF-8), else `name` (in UTF-8, read as windows-1252
  // when it is not UTF-8).
  std::string Caption(std::string_view name) const;

  // Text kept before and after the match for its context, in bytes.
  static constexpr std::size_t kBefore = 40;
  static constexpr std::size_t kAfter = 80;

 private:
  void Advance(std::size_t newText);
  void Search();
  void Collect();
  void ShapeContext();

  VisibleText reader_;
  std::string query_;
  bool foldBeyondAscii_;
  std::uint64_t taken_ = 0;  // page bytes read
  std::string text_;         // visible text not yet searched, after the tail of what was
  bool dropped_ = false;     // text before text_ was let go
  bool found_ = false;
  bool collected_ = false;  // the context has all the text it needs
  MatchContext context_;
  std::optional<OccurrenceCounter> counter_;
};

}  // namespace ebook
