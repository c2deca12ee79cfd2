// What `check` and `pack` read of each page: the tag reader against the
// parser's tree, on the HTML pages of a folder (EBOOK_BENCH_PAGES, default
// Python's manual from the python3.11-doc package, else the sample book).
// Prints how many pages the tag reader read, how many it left to the parser,
// and any page where the two readings differ (there should be none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/FileIo.h"
#include "html/HtmlPage.h"
#include "html/PageTokens.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& Pages() {
  static const std::vector<std::string> pages = [] {
    const char* given = std::getenv("EBOOK_BENCH_PAGES");
    fs::path folder = given ? given : "/usr/share/doc/python3.11/html";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) folder = EBOOK_SAMPLE_DIR;
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".html" || ext == ".htm" || ext == ".HTM"))
        out.push_back(ebook::ReadWholeFile(e.path()));
    }
    std::fprintf(stderr, "%zu pages from %s\n", out.size(), folder.string().c_str());
    return out;
  }();
  return pages;
}

bool Same(const ebook::HtmlPageFacts& a, const ebook::HtmlPageFacts& b) {
  if (a.title != b.title || a.references.size() != b.references.size() ||
      a.relations.size() != b.relations.size() || a.anchors != b.anchors ||
      a.redirects != b.redirects)
    return false;
  for (std::size_t i = 0; i < a.references.size(); ++i)
    if (a.references[i].address != b.references[i].address ||
        a.references[i].line != b.references[i].line)
      return false;
  for (std::size_t i = 0; i < a.relations.size(); ++i)
    if (a.relations[i].rel != b.relations[i].rel ||
        a.relations[i].address != b.relations[i].address)
      return false;
  return true;
}

void BM_ReadPagesFromTags(benchmark::State& state) {
  std::size_t read = 0, left = 0, differ = 0, bytes = 0;
  for (const std::string& page : Pages()) {  // the readings compared, untimed
    ebook::HtmlPageFacts facts;
    const bool done = ebook::ReadFactsFromTags(page, ebook::LineTable(page), facts);
    (done ? read : left) += 1;
    if (!Same(ebook::ReadHtmlPage(page), ebook::ReadHtmlPage(page, std::string::npos, 0))) ++differ;
  }
  for (auto _ : state)
    for (const std::string& page : Pages()) {
      ebook::HtmlPageFacts facts;
      benchmark::DoNotOptimize(ebook::ReadFactsFromTags(page, ebook::LineTable(page), facts));
      bytes += page.size();
    }
  state.counters["pages_read"] = static_cast<double>(read);
  state.counters["pages_left_to_parser"] = static_cast<double>(left);
  state.counters["pages_differing"] = static_cast<double>(differ);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadPagesFromTags)->Unit(benchmark::kMillisecond);

void BM_ReadPagesByParser(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const std::string& page : Pages()) {
      benchmark::DoNotOptimize(ebook::ReadHtmlPage(page, std::string::npos, 0));
      bytes += page.size();
    }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadPagesByParser)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
