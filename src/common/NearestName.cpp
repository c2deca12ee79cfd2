/*
 * Finds which of the known names a mistyped one was meant to be, by edit distance. NearestNames
 * does the work: it drops candidates too far off, ranks the rest by a chain of tie-breakers and
 * returns those that share the best rank. NearestName and NearestNamesText only reshape that list,
 * into one name or a phrase for a message. Nothing is kept between calls.
 */
#include "common/NearestName.h"

#include <algorithm>
#include <tuple>

#include "common/AsciiText.h"

namespace ebook {

std::size_t NameDistance(std::string_view a, std::string_view b) {
  const std::string x = AsciiLower(a), y = AsciiLower(b);
  // Three rows of the table suffice for neighbour swaps.
  std::vector<std::size_t> before(y.size() + 1), previous(y.size() + 1), row(y.size() + 1);
  // Turning an empty prefix into the first j letters of `y` takes j insertions.
  for (std::size_t j = 0; j <= y.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t change = x[i - 1] == y[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
      // A swap reaches back two rows and two columns: for "hieght" and "height" it finds before[1]
      // = 0 after the shared "h", so the pair costs 1 and not 2.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The finished row becomes `previous`, the old `previous` becomes `before`, and the oldest row
    // is left to be overwritten.
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[y.size()];
}

namespace {

// Edit distance counting letter case (as NameDistance otherwise).
std::size_t ExactDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j)
      row[j] = std::min(
          {previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::size_t SharedBeginning(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && EqualsIgnoringAsciiCase(a.substr(n, 1), b.substr(n, 1)))
    ++n;
  return n;
}

struct Ranked {
  std::size_t distance, shared, exact, size;
  // Points into the caller's candidates, so a Ranked must not outlive the NearestNames call.
  const std::string* name;
  // Closer first: what decides, in order, which of two names is meant (~:
  // the longer shared beginning first).
  auto Key() const { return std::make_tuple(distance, ~shared, exact, size); }
};

}  // namespace

std::vector<std::string> NearestNames(std::string_view wanted,
                                      const std::vector<std::string>& candidates) {
  std::vector<Ranked> close;
  if (wanted.empty()) return {};
  for (const std::string& candidate : candidates) {
    const std::size_t longer = std::max(wanted.size(), candidate.size());
    // Names far longer or shorter cannot be close; skip the table.
    const std::size_t gap = wanted.size() > candidate.size() ? wanted.size() - candidate.size()
                                                             : candidate.size() - wanted.size();
    // 6 letters allow 2 changes, 12 allow 4. The distance is never below the gap in length, since
    // one edit changes the length by at most one.
    const std::size_t limit = std::max<std::size_t>(2, longer / 3);
    if (gap > limit) continue;
    const std::size_t d = NameDistance(wanted, candidate);
    if (d <= limit)
      close.push_back({d, SharedBeginning(wanted, candidate), ExactDistance(wanted, candidate),
                       candidate.size(), &candidate});
  }
  if (close.empty()) return {};
  const auto best = std::min_element(close.begin(), close.end(), [](const auto& a, const auto& b) {
                      return a.Key() < b.Key();
                    })->Key();
  std::vector<std::string> names;
  for (const Ranked& r : close)
    if (r.Key() == best) names.push_back(*r.name);
  // std::unique drops only equal neighbours, so a candidate listed twice needs the sort first;
  // cutting to three comes last so that duplicates take up no place.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.size() > 3) names.resize(3);
  return names;
}

std::string NearestName(std::string_view wanted, const std::vector<std::string>& candidates) {
  std::vector<std::string> names = NearestNames(wanted, candidates);
  return names.empty() ? std::string() : std::move(names.front());
}

std::string NearestNamesText(std::string_view wanted, const std::vector<std::string>& candidates,
                             std::string_view quote) {
  const std::vector<std::string> names = NearestNames(wanted, candidates);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Of three names, the second follows ", " and the last " or ".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += std::string(quote) + names[i] + std::string(quote);
  }
  return text;
}

}  // namespace ebook
