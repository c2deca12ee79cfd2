// The all-pages search against a single-threaded plain inflate of every page
// through the entry index. On a generated book of 10,000 pages (~100 MB of
// HTML) the search runs on every core, so on two cores it should take at most
// 0.6 times the one-thread inflate; the ratios are printed after the runs,
// for the book in memory and for the book file as `ebook-tool search` opens it.
// The same book with the search index pack writes (search/SearchIndex.h) is
// searched too, the way the tool and the window's panel search it (both run
// FullTextSearch, and RunQuoteFolded when ranked); its times over the plain
// search's are printed as well.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GeneratedBook.h"
#include "common/FileIo.h"
#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "search/FoldedFind.h"
#include "search/FullTextSearch.h"
#include "search/SearchIndexWriter.h"
#include "search/SearchRanking.h"

namespace {

using ebook::BookImage;

using ebook::bench::kRareWord;

// A book image of program bytes and 10,000 HTML pages of about 10 KB each,
// every page different; the rare word stands in every 2,000th page.
const BookImage& Book() {
  static const BookImage book(ebook::bench::MakeProseBook({}).image);
  return book;
}

// The same book with its search index, as pack makes it.
const BookImage& IndexedBook() {
  static const BookImage book(ebook::bench::MakeProseBook({.searchIndex = true}).image);
  return book;
}

// The same book as a file, opened as the viewer and the tool open books.
const BookImage& BookFile() {
  static const BookImage book = [] {
    const auto path = std::filesystem::temp_directory_path() / "ebook-bench-search.book";
    ebook::WriteWholeFile(path, Book().AllBytes());
    BookImage opened;
    opened.OpenFile(path);
    std::filesystem::remove(path);  // the open descriptor keeps it readable
    return opened;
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

void BM_SearchRareWordFromFile(benchmark::State& state) {
  const ebook::FullTextSearch search(BookFile());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = search.Run(kRareWord).hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// The index reads the five pages that hold the word.
void BM_SearchRareWordIndexed(benchmark::State& state) {
  const BookImage& book = IndexedBook();  // made before the clock runs
  std::size_t hits = 0;
  for (auto _ : state) {
    // A search object per run, as the window makes one per search: the
    // index is read each time.
    hits = ebook::FullTextSearch(book).Run(kRareWord).hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// A word on every page, ranked: every page is read, and ranked.
template <bool kIndexed>
void BM_SearchEveryPageRanked(benchmark::State& state) {
  const BookImage& book = kIndexed ? IndexedBook() : Book();
  std::size_t hits = 0;
  for (auto _ : state) {
    const ebook::SearchOutcome outcome = ebook::RunQuoteFolded(book, "chapter");
    hits = ebook::RankSearchHits(book, outcome.hits, "chapter").size();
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

// The same through the visible-text reader the search matches with: tags,
// references and blanks read byte by byte, then the word found in the text.
void BM_FindInVisibleTextOfInflatedPages(benchmark::State& state) {
  const BookImage& book = Book();
  std::vector<std::string> pages;
  for (const std::string& name : book.EntryNames()) book.GetEntry(name, pages.emplace_back());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& page : pages)
      hits += ebook::FullTextSearch::SearchPage("PAGE.HTML", page, kRareWord).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// Every page matches (its heading): adds the captions and contexts of 10,000
// results.
void BM_SearchEveryPage(benchmark::State& state) {
  const ebook::FullTextSearch search(Book());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = search.Run("CHAPTER").hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// The searches run on several threads: they are timed by the clock, and
// their CPU time is the whole process's (the work of all threads).
BENCHMARK(BM_InflateAllPages)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SearchRareWord)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SearchRareWordFromFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SearchEveryPage)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SearchRareWordIndexed)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SearchEveryPageRanked<false>)
    ->Name("BM_SearchEveryPageRanked")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SearchEveryPageRanked<true>)
    ->Name("BM_SearchEveryPageRankedIndexed")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_FindInInflatedPages)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FindInVisibleTextOfInflatedPages)->Unit(benchmark::kMillisecond)->MinTime(1);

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
    for (const auto& [indexed, plain] :
         {std::pair{"BM_SearchRareWordIndexed", "BM_SearchRareWord"},
          std::pair{"BM_SearchEveryPageRankedIndexed", "BM_SearchEveryPageRanked"}}) {
      const auto a = perIteration_.find(indexed), b = perIteration_.find(plain);
      if (a == perIteration_.end() || b == perIteration_.end() || b->second.first <= 0) continue;
      std::printf("%s / %s: %.3f real, %.3f CPU\n", indexed, plain,
                  a->second.first / b->second.first, a->second.second / b->second.second);
    }
    const auto inflate = perIteration_.find("BM_InflateAllPages");
    if (inflate == perIteration_.end() || inflate->second.first <= 0) return;
    for (const char* name : {"BM_SearchRareWord", "BM_SearchRareWordFromFile"}) {
      const auto search = perIteration_.find(name);
      if (search == perIteration_.end()) continue;
      // The CPU ratio is the work of all threads over the inflate's: on a
      // machine whose cores are busy with other work, half of it is about
      // what the real ratio would be on two idle cores.
      std::printf("%s / one-thread inflate: %.3f real (goal <= 0.6 on two cores), %.3f CPU\n", name,
                  search->second.first / inflate->second.first,
                  search->second.second / inflate->second.second);
    }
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
