// The all-pages search in the window against the search core alone, on a
// generated book of 10,000 HTML pages whose image is about 100 MB, and in
// the window on the same book with the search index pack writes.
//
// The window runs are real: a frame with the search panel's controls, the
// search started as the button starts it and timed until the panel shows its
// count. Meanwhile a 10 ms timer measures the longest gap between two turns of
// the event loop, and a small window repainted at each tick measures the
// longest gap between two repaints. Run it with a display (under Xvfb:
// scripts/with-display.sh). The figures are printed; nothing is asserted.
//
// It needs the window library; built without it (no EBOOK_BENCH_WITH_WX), it
// only says so.

#ifndef EBOOK_BENCH_WITH_WX

#include <cstdio>

int main() {
  std::puts("bench_search_window: built without the window library; nothing to measure");
  return 0;
}

#else

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedBook.h"
#include "container/BookImage.h"
#include "search/FullTextSearch.h"
#include "search/ui/SearchPanel.h"

namespace {

using Clock = std::chrono::steady_clock;
using ebook::BookImage;

using ebook::bench::kRareWord;
constexpr const char* kEveryPage = "chapter";  // in every first heading

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Pages of about 24 KB of prose, which compress to an image of about 100 MB;
// with the search index pack writes, or without.
BookImage MakeBook(bool searchIndex) {
  const auto started = Clock::now();
  ebook::bench::ProseBookShape shape;
  shape.seed = 0x243F6A8885A308D3ull;
  shape.pageBytes = 24300;
  shape.searchIndex = searchIndex;
  ebook::bench::ProseBook made = ebook::bench::MakeProseBook(shape);
  std::printf("book%s: %d pages, %.1f MB of HTML, image %.1f MB, made in %.1f s\n",
              searchIndex ? " with its search index" : "", shape.pages,
              static_cast<double>(made.htmlBytes) / 1e6,
              static_cast<double>(made.image.size()) / 1e6, Ms(Clock::now() - started) / 1000);
  return BookImage(std::move(made.image));
}

const BookImage& Book() {
  static const BookImage book = MakeBook(false);
  return book;
}

const BookImage& IndexedBook() {
  static const BookImage book = MakeBook(true);
  return book;
}

// A frame with the search panel, a probe window repainted at every tick of a
// 10 ms timer, and the panel's search over the book.
class Window {
 public:
  explicit Window(const BookImage& book) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "search bench", wxDefaultPosition, wxSize(320, 560));
    auto* panel = new wxPanel(frame_);
    ebook::SearchPanel::Hooks hooks;
    hooks.pageAddress = [](std::string_view page) { return "book://bench/" + std::string(page); };
    hooks.reportError = [](const std::string& message) {
      std::printf("search error: %s\n", message.c_str());
    };
    search_ = new ebook::SearchPanel(panel, book, std::move(hooks));
    search_->SetSize(0, 0, 300, 480);
    search_->Show();
    probe_ = new wxWindow(panel, wxID_ANY, wxPoint(8, 500), wxSize(40, 20));
    probe_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(probe_);
      Note(lastPaint_, maxPaintGap_);
    });
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      Note(lastTick_, maxTickGap_);
      probe_->Refresh();
    });
    search_->SetOnFinished([this] {
      finishedAt_ = Clock::now();
      loop_.ScheduleExit();
    });
    frame_->Show();
    Settle(300);
  }
  ~Window() {
    timer_.Stop();
    search_->EndSearching();
    frame_->Destroy();
    Settle(50);
  }

  struct Run {
    double ms;
    double maxTickGapMs;
    double maxPaintGapMs;
    std::size_t results;
  };

  // One search through the panel, as the reader starts it.
  Run Search(const char* word) {
    search_->queryField().ChangeValue(word);
    maxTickGap_ = maxPaintGap_ = Clock::duration::zero();
    timer_.Start(10);
    const auto started = Clock::now();
    lastTick_ = lastPaint_ = started;
    search_->StartSearch();
    loop_.Run();
    timer_.Stop();
    return {Ms(finishedAt_ - started), Ms(maxTickGap_), Ms(maxPaintGap_),
            search_->resultNames().size()};
  }

 private:
  void Note(Clock::time_point& last, Clock::duration& maxGap) {
    const auto now = Clock::now();
    if (last != Clock::time_point()) maxGap = std::max(maxGap, now - last);
    last = now;
  }
  void Settle(int ms) {
    wxGUIEventLoop loop;
    wxTimer done;
    done.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.ScheduleExit(); });
    done.StartOnce(ms);
    loop.Run();
  }

  wxFrame* frame_;
  ebook::SearchPanel* search_;
  wxWindow* probe_;
  wxTimer timer_;
  wxGUIEventLoop loop_;
  Clock::time_point finishedAt_;
  Clock::time_point lastTick_, lastPaint_;
  Clock::duration maxTickGap_{}, maxPaintGap_{};
};

// Made by the first window run of each book; destroyed by main, before wx ends.
std::unique_ptr<Window>& WindowSlot(bool indexed) {
  static std::unique_ptr<Window> windows[2];
  return windows[indexed ? 1 : 0];
}

Window& TheWindow(bool indexed) {
  if (!WindowSlot(indexed))
    WindowSlot(indexed) = std::make_unique<Window>(indexed ? IndexedBook() : Book());
  return *WindowSlot(indexed);
}

const char* WordOf(const benchmark::State& state) {
  return state.range(0) == 0 ? kRareWord : kEveryPage;
}

void BM_CoreSearch(benchmark::State& state) {
  const ebook::FullTextSearch search(Book());
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    hits = search.Run(WordOf(state)).hits.size();
    state.SetIterationTime(Ms(Clock::now() - started) / 1000);
  }
  state.counters["results"] = static_cast<double>(hits);
}

// range(1): 1 = the book with its search index.
void BM_WindowSearch(benchmark::State& state) {
  Window& window = TheWindow(state.range(1) == 1);
  double tickGap = 0, paintGap = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    const Window::Run run = window.Search(WordOf(state));
    state.SetIterationTime(run.ms / 1000);
    tickGap = std::max(tickGap, run.maxTickGapMs);
    paintGap = std::max(paintGap, run.maxPaintGapMs);
    hits = run.results;
  }
  state.counters["results"] = static_cast<double>(hits);
  state.counters["max_loop_gap_ms"] = tickGap;
  state.counters["max_repaint_gap_ms"] = paintGap;
}

// range(0): 0 = a rare word (two hands of results), 1 = a word in every page.
BENCHMARK(BM_CoreSearch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSearch)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Prints the runs as usual and, at the end, window time over core time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        perIteration_[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* arg : {"0", "1"}) {
      const auto core =
          perIteration_.find(std::string("BM_CoreSearch/") + arg + "/iterations:5/manual_time");
      const auto window =
          perIteration_.find(std::string("BM_WindowSearch/") + arg + "/0/iterations:5/manual_time");
      const auto indexed =
          perIteration_.find(std::string("BM_WindowSearch/") + arg + "/1/iterations:5/manual_time");
      if (core == perIteration_.end() || window == perIteration_.end() || core->second <= 0)
        continue;
      std::printf("%s: core %.0f ms, in the window %.0f ms, window / core %.3f\n",
                  arg[0] == '0' ? "rare word" : "word in every page", core->second * 1000,
                  window->second * 1000, window->second / core->second);
      if (indexed != perIteration_.end() && window->second > 0)
        std::printf("%s: in the window with the search index %.0f ms, %.3f of without\n",
                    arg[0] == '0' ? "rare word" : "word in every page", indexed->second * 1000,
                    indexed->second / window->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;  // seconds per iteration
};

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "Cannot start the GUI (is there a display?)\n");
    return 1;
  }
  Book();
  IndexedBook();
  {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  WindowSlot(false).reset();
  WindowSlot(true).reset();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}

#endif
