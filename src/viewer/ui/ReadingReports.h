#pragma once
// Reports for the end-to-end tests and the start-up benchmark, on standard
// output when the environment asks for them:
//   EBOOK_REPORT_FIRST_PAGE  "first-page-loaded <ms since the epoch>"
//   EBOOK_REPORT_EVENTS      "page-loaded <address>" and "search-finished <n>"

#include <cstddef>
#include <string>

namespace ebook {

// A page has completed; `first` for the first page of the reading.
void ReportPageLoaded(const std::string& address, bool first);
void ReportSearchFinished(std::size_t results);

}  // namespace ebook
