/*
 * Prints progress lines to standard output for a program that watches it, and stays silent unless
 * the environment asks.
 */
#include "viewer/ui/ReadingReports.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ebook {

namespace {

void ReportEvent(const std::string& line) {
  // Looked up once, at the first event; later changes to the environment have no effect.
  static const bool wanted = std::getenv("EBOOK_REPORT_EVENTS") != nullptr;
  if (!wanted) return;
  std::printf("%s\n", line.c_str());
  // Output to a pipe is buffered, so each line is flushed for the watcher to see at once.
  std::fflush(stdout);
}

}  // namespace

void ReportPageLoaded(const std::string& address, bool first) {
  if (first && std::getenv("EBOOK_REPORT_FIRST_PAGE")) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "first-page-loaded %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    std::fflush(stdout);
  }
  ReportEvent("page-loaded " + address);
}

void ReportSearchFinished(std::size_t results) {
  ReportEvent("search-finished " + std::to_string(results));
}

}  // namespace ebook
