// The keyword index's text, UTF-8:
//
//   KEYWORD<TAB>PAGE[#ANCHOR]
//
// one line per page a keyword names; a keyword that names several pages
// stands on several lines one after the other. Sub keywords are indented by
// two spaces per level below the keyword they follow, as contents lines are;
// a keyword without a TAB names no page and heads its sub keywords. Lines end
// at LF (a CR before it is dropped); blank lines are skipped, and so are UTF-8
// byte-order marks at the start of the text and of a keyword.
//
// Every line is read somehow, so that a damaged index still shows what it
// can: a line indented more than one level below the keyword before it is
// read one level below it, and a line with nothing before its TAB is left
// out. Both are noted as problems for `ebook-tool check`.

#include "navigation/KeywordIndex.h"

#include <algorithm>

#include "common/AsciiText.h"

namespace ebook {

namespace {

// Blanks, TABs and other characters of code 32 or below at the end.
std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

void ReadLine(std::string_view line, std::size_t number, KeywordIndex& index) {
  const std::size_t spaces = std::min(line.find_first_not_of(' '), line.size());
  line.remove_prefix(spaces);
  if (TrimControl(line).empty()) return;
  const std::size_t tab = line.find('\t');
  std::string_view keyword = TrimEnd(line.substr(0, tab));
  // A byte-order mark or blank at a keyword's start would read as
  // indentation once the keyword is written out again.
  while (keyword.starts_with("\xEF\xBB\xBF") || keyword.starts_with(' '))
    keyword.remove_prefix(keyword.front() == ' ' ? 1 : 3);
  const std::string_view target =
      tab == std::string_view::npos ? std::string_view() : TrimControl(line.substr(tab + 1));
  if (keyword.empty()) {
    index.problems.push_back(
        {number, "has no keyword before its TAB; indent with two spaces per level"});
    return;
  }
  std::vector<IndexKeyword>& keywords = index.keywords;
  std::size_t level = spaces / 2;
  const std::size_t deepest = keywords.empty() ? 0 : keywords.back().level + 1;
  if (level > deepest) {
    index.problems.push_back({number,
                              "is indented more than one level below the keyword "
                              "before it; read as one level below"});
    level = deepest;
  }
  if (keywords.empty() || keywords.back().level != level || keywords.back().keyword != keyword)
    keywords.push_back({std::string(keyword), level, {}, number});
  if (!target.empty()) keywords.back().targets.push_back({std::string(target), number});
}

}  // namespace

KeywordIndex ParseKeywordIndex(std::string_view text) {
  KeywordIndex index;
  while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ReadLine(line, ++number, index);
  }
  return index;
}

std::string FormatKeywordIndex(const std::vector<IndexKeyword>& keywords) {
  std::string out;
  for (const IndexKeyword& k : keywords) {
    const std::string head = std::string(2 * k.level, ' ') + k.keyword;
    if (k.targets.empty()) out += head + "\n";
    for (const IndexTarget& t : k.targets) out += head + "\t" + t.address + "\n";
  }
  return out;
}

std::vector<std::size_t> FilterKeywords(const std::vector<IndexKeyword>& keywords,
                                        std::string_view typed) {
  const std::string_view wanted = TrimControl(typed);
  std::vector<std::size_t> shown;
  // The keywords above the one looked at, by level; those not shown yet are
  // shown with the first sub keyword that matches.
  std::vector<std::size_t> above;
  std::size_t shownAbove = 0;  // how many of `above` are shown already
  // While the sub keywords of a keyword that matched follow, its level: they
  // are shown whatever they hold, as they say what it names.
  bool belowMatch = false;
  std::size_t matchedLevel = 0;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    const std::size_t level = std::min(keywords[i].level, above.size());
    above.resize(level);
    shownAbove = std::min(shownAbove, level);
    belowMatch = belowMatch && level > matchedLevel;
    if (!belowMatch && !HoldsIgnoringAsciiCase(keywords[i].keyword, wanted)) {
      above.push_back(i);
      continue;
    }
    for (; shownAbove < above.size(); ++shownAbove) shown.push_back(above[shownAbove]);
    shown.push_back(i);
    above.push_back(i);
    shownAbove = above.size();
    if (!belowMatch) matchedLevel = level;
    belowMatch = true;
  }
  return shown;
}

std::size_t BestKeywordMatch(const std::vector<IndexKeyword>& keywords,
                             const std::vector<std::size_t>& shown, std::string_view typed) {
  const std::string_view wanted = TrimControl(typed);
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (EqualsIgnoringAsciiCase(
            std::string_view(keywords[shown[i]].keyword).substr(0, wanted.size()), wanted))
      return i;
  // Else the first that holds it: not a keyword shown only as the one a
  // match belongs to, nor one shown as a match's sub keyword.
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (HoldsIgnoringAsciiCase(keywords[shown[i]].keyword, wanted)) return i;
  return 0;
}

}  // namespace ebook
