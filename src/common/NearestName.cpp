#include "common/NearestName.h"

#include <algorithm>

#include "common/AsciiText.h"

namespace ebook {

std::size_t NameDistance(std::string_view a, std::string_view b) {
  const std::string x = AsciiLower(a), y = AsciiLower(b);
  // Three rows of the table suffice for neighbour swaps.
  std::vector<std::size_t> before(y.size() + 1), previous(y.size() + 1), row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t change = x[i - 1] == y[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[y.size()];
}

std::string NearestName(std::string_view wanted, const std::vector<std::string>& candidates) {
  std::string best;
  if (wanted.empty()) return best;
  std::size_t bestDistance = 0;
  for (const std::string& candidate : candidates) {
    const std::size_t longer = std::max(wanted.size(), candidate.size());
    // Names far longer or shorter cannot be close; skip the table.
    const std::size_t gap = wanted.size() > candidate.size() ? wanted.size() - candidate.size()
                                                             : candidate.size() - wanted.size();
    const std::size_t limit = std::max<std::size_t>(2, longer / 3);
    if (gap > limit) continue;
    const std::size_t d = NameDistance(wanted, candidate);
    if (d <= limit && (best.empty() || d < bestDistance)) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace ebook
