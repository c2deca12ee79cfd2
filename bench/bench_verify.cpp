// `verify`'s check of a whole container: linear in the number of entries
// (100,000 small pages against 10,000, goal at most 15 times), and a large
// entry after many small ones costing only its own bytes (1,000 pages and
// one 20 MB picture, goal under 0.2 s).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "GeneratedBook.h"
#include "container/BookImage.h"
#include "container/ContainerWriter.h"

namespace {

using ebook::BookImage;
using Clock = std::chrono::steady_clock;

// Small pages of about 1 KB; `bigBytes` > 0 adds a picture of that size at
// the end.
const BookImage& Book(int pages, std::size_t bigBytes) {
  static std::map<std::pair<int, std::size_t>, BookImage> cache;
  BookImage& image = cache[{pages, bigBytes}];
  if (!image.empty()) return image;
  ebook::bench::ProseBookShape shape;
  shape.pages = pages;
  shape.pageBytes = 1000;
  std::string bytes = ebook::bench::MakeProseBook(shape).image;
  if (bigBytes > 0) {
    // A picture: it does not compress, so its stored data is as large.
    ebook::bench::Rng rng{7};
    std::string picture(bigBytes, '\0');
    for (char& c : picture) c = static_cast<char>(rng.Next() >> 56);
    uLongf size = compressBound(picture.size());
    std::string stored(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stored.data()), &size,
              reinterpret_cast<const Bytef*>(picture.data()), picture.size(), 6);
    stored.resize(size);
    bytes += std::string("#1!#BIG.PNG\xB6") + stored + "!2!#BIG.PNG";
  }
  image.Assign(std::move(bytes));
  return image;
}

double VerifySeconds(const BookImage& image) {
  const auto start = Clock::now();
  const auto problems = ebook::VerifyContainer(image);
  const std::chrono::duration<double> took = Clock::now() - start;
  if (!problems.empty()) std::fprintf(stderr, "unexpected problem: %s\n", problems[0].what.c_str());
  return took.count();
}

// Both sizes in each iteration, so the ratio compares like with like.
void BM_VerifyTenTimesThePages(benchmark::State& state) {
  const BookImage& small = Book(10000, 0);
  const BookImage& large = Book(100000, 0);
  double seconds[2] = {0, 0};
  for (auto _ : state) {
    seconds[0] += VerifySeconds(small);
    const double took = VerifySeconds(large);
    seconds[1] += took;
    state.SetIterationTime(took);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_10000"] = 1000 * seconds[0] / n;
  state.counters["ms_100000"] = 1000 * seconds[1] / n;
  state.counters["ratio"] = seconds[1] / seconds[0];
  state.counters["goal_ratio"] = 15;
}
BENCHMARK(BM_VerifyTenTimesThePages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_VerifyBigPageAfterSmallOnes(benchmark::State& state) {
  const BookImage& image = Book(1000, std::size_t{20} << 20);
  double seconds = 0;
  for (auto _ : state) {
    const double took = VerifySeconds(image);
    seconds += took;
    state.SetIterationTime(took);
  }
  state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
  state.counters["goal_seconds"] = 0.2;
  state.counters["image_MB"] = static_cast<double>(image.size()) / 1e6;
}
BENCHMARK(BM_VerifyBigPageAfterSmallOnes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
