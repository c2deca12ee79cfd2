// The Index view's filter, run at each keystroke over a keyword index of the
// JDK's size (55,000 keywords, half of them headings over one to four sub
// keywords, as Sphinx nests methods under a name). Goal: each filter under
// 10 ms, a small share of what the list takes to show its rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GeneratedBook.h"
#include "navigation/KeywordIndex.h"

namespace {

const std::vector<ebook::IndexKeyword>& Keywords() {
  static const std::vector<ebook::IndexKeyword> keywords = [] {
    const char* const syllables[] = {"ab",  "or",   "get", "set",  "Val", "ue",
                                     "ind", "ex",   "con", "tain", "str", "ing",
                                     "map", "List", "add", "re",   "move"};
    ebook::bench::Rng rng{31};
    std::string text;
    for (std::size_t lines = 0; lines < 55000;) {
      std::string word;
      for (std::size_t s = 2 + rng.Below(3); s > 0; --s)
        word += syllables[rng.Below(std::size(syllables))];
      if (rng.Below(2) == 0) {
        text += word + "()\tp" + std::to_string(lines++ % 500) + ".html#" + word + "\n";
        continue;
      }
      text += word + "()\n";
      ++lines;
      for (std::size_t sub = 1 + rng.Below(4); sub > 0; --sub, ++lines)
        text += "  (" + word + " method in class Class" + std::to_string(lines) + ")\tp" +
                std::to_string(lines % 500) + ".html#" + std::to_string(lines) + "\n";
    }
    return ebook::ParseKeywordIndex(text).keywords;
  }();
  return keywords;
}

// What a reader types, one keystroke at a time, and a word in sub keywords.
void BM_FilterKeywords(benchmark::State& state, const char* typed) {
  const auto& keywords = Keywords();
  std::size_t shown = 0;
  for (auto _ : state) {
    const std::vector<std::size_t> positions = ebook::FilterKeywords(keywords, typed);
    benchmark::DoNotOptimize(ebook::BestKeywordMatch(keywords, positions, typed));
    shown = positions.size();
  }
  state.counters["keywords"] = static_cast<double>(keywords.size());
  state.counters["shown"] = static_cast<double>(shown);
  state.counters["goal_ms"] = 10;
}
BENCHMARK_CAPTURE(BM_FilterKeywords, empty, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeywords, a, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeywords, ab, "ab")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeywords, abor, "abor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeywords, method, "METHOD in")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
