// Lookups through the index against the plain double scan, and the extraction
// of all entries against inflating and writing them, on a generated book of
// about 10,000 entries and 100 MB.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "common/FileIo.h"
#include "container/BookImage.h"
#include "container/Inflate.h"
#include "delivery/PageFolder.h"

namespace {

using ebook::BookImage;

std::string Compress(const std::string& s) {
  uLongf n = compressBound(s.size());
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()),
            s.size(), Z_DEFAULT_COMPRESSION);
  out.resize(n);
  return out;
}

// Pages of pseudo-random words (they compress about 3:1, like text) and some
// incompressible "pictures", so the image reaches the wanted size.
const BookImage& Book(int entries, std::size_t targetBytes,
                      std::vector<std::string>* names = nullptr) {
  static std::map<std::pair<int, std::size_t>, std::pair<BookImage, std::vector<std::string>>>
      cache;
  auto& slot = cache[{entries, targetBytes}];
  if (slot.first.empty()) {
    std::mt19937 rng(42);
    const char* words[] = {"lantern", "tower", "keeper", "signal", "harbour", "stone",
                           "light",   "coast", "night",  "the",    "a",       "of",
                           "and",     "storm", "ship",   "lens"};
    std::string image("PROGRAM#1!#\0!2!#\0", 18);
    const std::size_t perEntry = targetBytes / entries;
    for (int i = 0; i < entries; ++i) {
      char name[64];
      const bool picture = i % 4 == 3;
      std::snprintf(name, sizeof name, picture ? "IMAGES/PIC%05d.PNG" : "CHAPTER%02d/PAGE%05d.HTM",
                    picture ? i : i / 500, i);
      std::string content;
      if (picture) {
        content.resize(perEntry);
        for (auto& c : content) c = static_cast<char>(rng());
      } else {
        content = "<html><head><title>Page " + std::to_string(i) + "</title></head><body><p>";
        while (content.size() < perEntry * 5) {
          content += words[rng() % 16];
          content += ' ';
        }
      }
      std::string stored = Compress(content);
      image += "#1!#";
      image += name;
      image += '\xB6';
      image += stored;
      image += "!2!#";
      image += name;
      slot.second.push_back(name);
    }
    slot.first.Assign(std::move(image));
  }
  if (names) *names = slot.second;
  return slot.first;
}

void BM_LookupIndexed(benchmark::State& state) {
  std::vector<std::string> names;
  const BookImage& book = Book(static_cast<int>(state.range(0)), state.range(1) << 20, &names);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(book.FindStored(names[(i += 7919) % names.size()]));
  }
  state.counters["image_MB"] = static_cast<double>(book.size()) / (1 << 20);
}
BENCHMARK(BM_LookupIndexed)->Args({1000, 10})->Args({10000, 100});

void BM_LookupScan(benchmark::State& state) {
  std::vector<std::string> names;
  const BookImage& book = Book(static_cast<int>(state.range(0)), state.range(1) << 20, &names);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(book.FindStoredByScan(names[(i += 7919) % names.size()]));
  }
}
BENCHMARK(BM_LookupScan)->Args({10000, 100})->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& state) {
  const BookImage& book = Book(10000, 100 << 20);
  const std::string copy(book.AllBytes());
  BookImage fresh;
  for (auto _ : state) {
    // Only the build is timed, not copying the image or freeing the last one.
    state.PauseTiming();
    fresh.Clear();
    std::string bytes = copy;
    state.ResumeTiming();
    fresh.Assign(std::move(bytes));
    benchmark::DoNotOptimize(fresh.ContainerStart());
  }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

// The yardstick for the index build: one memmem pass over the same image for
// the start marker.
void BM_MemmemPass(benchmark::State& state) {
  const BookImage& book = Book(10000, 100 << 20);
  const std::string copy(book.AllBytes());
  for (auto _ : state) {
    const char* at = copy.data();
    const char* const end = copy.data() + copy.size();
    std::size_t found = 0;
    while (const void* hit = memmem(at, end - at, "#1!#", 4)) {
      ++found;
      at = static_cast<const char*>(hit) + 1;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_MemmemPass)->Unit(benchmark::kMillisecond);

// Opening the book file: the mapping, the index build and the unmapping, from
// the page cache.
void BM_OpenFile(benchmark::State& state) {
  const BookImage& book = Book(10000, 100 << 20);
  const auto path = std::filesystem::temp_directory_path() / "ebook-bench-open.book";
  ebook::WriteWholeFile(path, book.AllBytes());
  for (auto _ : state) {
    BookImage fresh;
    fresh.OpenFile(path);
    benchmark::DoNotOptimize(fresh.ContainerStart());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);

std::filesystem::path Scratch() {
  auto dir = std::filesystem::temp_directory_path() / "ebook-bench-extract";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_ExtractAll(benchmark::State& state) {
  const BookImage& book = Book(10000, 100 << 20);
  for (auto _ : state) {
    const auto dir = Scratch();
    ebook::ExtractEntries(book, dir);
  }
}
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: inflate and write every entry, with the entry positions known.
void BM_InflateAndWriteAll(benchmark::State& state) {
  std::vector<std::string> names;
  const BookImage& book = Book(10000, 100 << 20, &names);
  std::vector<std::string> stored;
  for (const auto& n : names) stored.push_back(*book.FindStored(n));
  for (auto _ : state) {
    const auto dir = Scratch();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto slash = names[i].rfind('/');
      std::filesystem::create_directories(dir / names[i].substr(0, slash));
      ebook::WriteWholeFile(dir / names[i], ebook::Inflate(stored[i]));
    }
  }
}
BENCHMARK(BM_InflateAndWriteAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Extraction from the book file, as the viewer's folder mode and `extract`
// read it, timed side by side with the floor above: each iteration times one
// extraction and one inflate-and-write, so a busy machine slows both alike.
// `ratio` is extraction over the floor in elapsed time, `cpu_ratio` in
// processor time (steadier on a busy machine; the goal is under 1.05).
void BM_ExtractFromFileAgainstInflateAndWrite(benchmark::State& state) {
  std::vector<std::string> names;
  const BookImage& book = Book(10000, 100 << 20, &names);
  const auto path = std::filesystem::temp_directory_path() / "ebook-bench-extract.book";
  ebook::WriteWholeFile(path, book.AllBytes());
  BookImage file;
  file.OpenFile(path);
  std::vector<std::string> stored;
  for (const auto& n : names) stored.push_back(*book.FindStored(n));
  using Clock = std::chrono::steady_clock;
  double wall[2] = {0, 0}, cpu[2] = {0, 0};
  auto timed = [&](int which, const std::function<void()>& work) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    cpu[which] += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> took = Clock::now() - start;
    wall[which] += took.count();
    return took.count();
  };
  auto extract = [&] {
    const auto dir = Scratch();
    return timed(0, [&] { ebook::ExtractEntries(file, dir); });
  };
  auto inflateAndWrite = [&] {
    const auto dir = Scratch();
    timed(1, [&] {
      for (std::size_t i = 0; i < names.size(); ++i) {
        const auto slash = names[i].rfind('/');
        std::filesystem::create_directories(dir / names[i].substr(0, slash));
        ebook::WriteWholeFile(dir / names[i], ebook::Inflate(stored[i]));
      }
    });
  };
  // Each goes first every other time, so neither pays alone for the clean-up
  // of the files the one before wrote.
  bool extractFirst = true;
  for (auto _ : state) {
    if (extractFirst) {
      state.SetIterationTime(extract());
      inflateAndWrite();
    } else {
      inflateAndWrite();
      state.SetIterationTime(extract());
    }
    extractFirst = !extractFirst;
  }
  state.counters["ratio"] = wall[0] / wall[1];
  state.counters["cpu_ratio"] = cpu[0] / cpu[1];
  state.counters["floor_ms"] = 1000 * wall[1] / static_cast<double>(state.iterations());
  std::filesystem::remove(path);
}
BENCHMARK(BM_ExtractFromFileAgainstInflateAndWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
