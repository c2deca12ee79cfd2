// The all-pages search against its floor: inflating every page once through
// the entry index. On a generated book of 10,000 pages (~100 MB of HTML) the
// search should cost at most about 1.2 times the inflating alone; the ratio
// is printed after the runs.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "search/FoldedFind.h"
#include "search/FullTextSearch.h"
#include "units/BookImage.h"

namespace {

using ebook::BookImage;

constexpr int kPages = 10000;
constexpr const char* kRareWord = "quixotry";  // placed in a few pages only

struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

std::vector<std::string> MakeVocabulary(Rng& rng) {
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki",
                                           "lo", "mu", "na", "pe", "ri", "so", "tu", "ve",
                                           "wa", "ye", "th", "an", "er", "in", "on", "st"};
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    const std::size_t n = 1 + rng.Below(4);
    for (std::size_t s = 0; s < n; ++s) w += kSyllables[rng.Below(std::size(kSyllables))];
    if (rng.Below(8) == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    words.push_back(w);
  }
  return words;
}

std::string Compress(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
            Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

// A book image of program bytes and kPages HTML pages of about 10 KB each,
// every page different; the rare word stands in every 2,000th page.
const BookImage& Book() {
  static const BookImage book = [] {
    Rng rng{0x9E3779B97F4A7C15ull};
    const std::vector<std::string> words = MakeVocabulary(rng);
    std::string image("PROGRAM#1!#\0!2!#\0BYTES", 23);
    for (int p = 0; p < kPages; ++p) {
      char name[32];
      std::snprintf(name, sizeof name, "PAGES/P%05d.HTML", p);
      std::string page =
          "<html><head><title>Chapter " + std::to_string(p) + "</title></head>\n<body>\n<p>";
      const std::size_t target = 5000 + rng.Below(10000);
      while (page.size() < target) {
        page += words[rng.Below(words.size())];
        const std::size_t r = rng.Below(20);
        page += r == 0 ? ".</p>\n<p>" : r == 1 ? ", " : " ";
      }
      if (p % 2000 == 1000) page += std::string(" a ") + kRareWord + " here ";
      page += "</p>\n</body></html>\n";
      std::string stored = Compress(page);
      // Keep the container sound: no marker text inside stored data.
      while (stored.find("#1!#") != std::string::npos || stored.find("!2!#") != std::string::npos)
        stored = Compress(page += ' ');
      image += "#1!#";
      image += name;
      image += '\xB6';
      image += stored;
      image += "!2!#";
      image += name;
    }
    return BookImage(std::move(image));
  }();
  return book;
}

void BM_InflateAllPages(benchmark::State& state) {
  const BookImage& book = Book();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    std::string text;
    for (const std::string& name : book.EntryNames()) {
      text.clear();
      book.GetEntry(name, text);
      bytes += text.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_SearchRareWord(benchmark::State& state) {
  const ebook::FullTextSearch search(Book());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = search.Run(kRareWord).hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// The search's own work beyond inflating: finding the word in pages already
// inflated.
void BM_FindInInflatedPages(benchmark::State& state) {
  const BookImage& book = Book();
  std::vector<std::string> pages;
  for (const std::string& name : book.EntryNames()) book.GetEntry(name, pages.emplace_back());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& page : pages)
      hits += ebook::FindFolded(page, kRareWord) != std::string_view::npos;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// Every page matches: adds the captions of 10,000 results.
void BM_SearchEveryPage(benchmark::State& state) {
  const ebook::FullTextSearch search(Book());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = search.Run("CHAPTER").hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

BENCHMARK(BM_InflateAllPages)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SearchRareWord)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SearchEveryPage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FindInInflatedPages)->Unit(benchmark::kMillisecond)->MinTime(1);

// Prints the runs as usual and, at the end, search time over inflate time
// (from the medians when run with --benchmark_repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !fromMedian_.count(name)) {
        perIteration_[name] = {run.real_accumulated_time / run.iterations,
                               run.cpu_accumulated_time / run.iterations};
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // Aggregates report their times per iteration already.
        perIteration_[name] = {run.real_accumulated_time, run.cpu_accumulated_time};
        fromMedian_.insert(name);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto inflate = perIteration_.find("BM_InflateAllPages");
    const auto search = perIteration_.find("BM_SearchRareWord");
    if (inflate == perIteration_.end() || search == perIteration_.end()) return;
    const auto [inflateReal, inflateCpu] = inflate->second;
    const auto [searchReal, searchCpu] = search->second;
    if (inflateReal > 0 && inflateCpu > 0)
      std::printf("search / inflate ratio: %.3f real, %.3f CPU (goal <= 1.2)\n",
                  searchReal / inflateReal, searchCpu / inflateCpu);
  }

 private:
  // Seconds per iteration: real, CPU.
  std::map<std::string, std::pair<double, double>> perIteration_;
  std::set<std::string> fromMedian_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
