#pragma once
// The keyword index: keywords a reader types to find a page, as an author
// writes them in `_book/index.txt` and as the book stores them (the internal
// entry kIndexEntry). The grammar is described in KeywordIndex.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// One page a keyword names: "PAGE" or "PAGE#ANCHOR" as written, and the
// line (from 1) that names it.
struct IndexTarget {
  std::string address;
  std::size_t line = 0;
};

// One keyword in index order; sub keywords follow their keyword one level
// deeper.
struct IndexKeyword {
  std::string keyword;  // UTF-8 as written, never empty
  std::size_t level = 0;
  std::vector<IndexTarget> targets;  // none for a heading of sub keywords
  std::size_t line = 0;              // its first line
};

// A line that could not be read as it was written, and what was made of it.
struct IndexProblem {
  std::size_t line = 0;
  std::string message;
};

struct KeywordIndex {
  std::vector<IndexKeyword> keywords;
  std::vector<IndexProblem> problems;
};

// Reads any bytes; never throws for what they hold.
KeywordIndex ParseKeywordIndex(std::string_view text);

// One line per target (a heading: one line without a TAB), in the form the
// parser reads back to the same keywords.
std::string FormatKeywordIndex(const std::vector<IndexKeyword>& keywords);

// The positions of the keywords to show for what the reader typed, in index
// order: those whose keyword holds `typed` (ASCII letters in either case;
// blanks around it ignored), each with all its sub keywords (what it names is
// often only there, as in "abort()" over "(in module os)") and with the
// keywords it is a sub keyword of (what it belongs to). Every keyword for an
// empty `typed`.
std::vector<std::size_t> FilterKeywords(const std::vector<IndexKeyword>& keywords,
                                        std::string_view typed);

// The position among `shown` (positions into `keywords`) of the first keyword
// that begins with `typed`, else of the first that holds it, else 0.
std::size_t BestKeywordMatch(const std::vector<IndexKeyword>& keywords,
                             const std::vector<std::size_t>& shown, std::string_view typed);

}  // namespace ebook
