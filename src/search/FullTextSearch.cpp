#include "search/FullTextSearch.h"

#include <algorithm>
#include <memory>

#include "common/AsciiText.h"
#include "common/LetterCase.h"
#include "common/OrderedWork.h"
#include "common/TextEncoding.h"
#include "container/BookImage.h"
#include "search/PageFilter.h"
#include "search/PageReader.h"

namespace ebook {

FullTextSearch::FullTextSearch(const BookImage& image, std::size_t pieceSize)
    : image_(image), pieceSize_(pieceSize), filter_(std::make_shared<LazyFilter>()) {}

FullTextSearch::LazyFilter::~LazyFilter() = default;

const PageFilter& FullTextSearch::Filter() const {
  std::call_once(filter_->once, [this] { filter_->filter = std::make_unique<PageFilter>(image_); });
  return *filter_->filter;
}

std::string SearchOutcome::Status() const { return std::to_string(hits.size()) + " Pages found"; }

bool FullTextSearch::IsTextFile(std::string_view name) {
  return name.size() >= 4 && name.substr(name.size() - 4) == ".TXT";
}

std::string FullTextSearch::NormalizeQuery(std::string_view text) {
  // The same reading VisibleText gives a page's text, so that what the
  // reader typed and what the reader sees compare.
  std::string query;
  // A blank is held back until a seen character follows it, so a run becomes one space and blanks
  // at either end vanish: "  Big   Dog " gives "big dog".
  bool blank = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<char32_t> utf8 = NextCodePoint(text, i);
    // Only a byte that does not read as UTF-8 is stepped over here; otherwise NextCodePoint has
    // moved i on, as the loop itself does not.
    const char32_t cp = utf8 ? *utf8 : CodePointOf1252(static_cast<unsigned char>(text[i++]));
    if (VisibleText::IsUnseen(cp)) continue;
    if (VisibleText::IsBlankCharacter(cp)) {
      blank = true;
      continue;
    }
    if (blank && !query.empty()) query += ' ';
    blank = false;
    AppendUtf8(query, LowerLetter(cp));
  }
  return std::string(TrimControl(query));
}

bool FullTextSearch::IsSearchedName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  if (ext.find_first_of("\\:") != std::string_view::npos) return false;
  // XHTML pages (an EPUB's) are shown as pages, so they are searched too.
  return ext == ".HTM" || ext == ".HTML" || ext == ".XHTML" || ext == ".XHT" || ext == ".TXT";
}

namespace {

std::optional<SearchHit> HitOf(const PageScan& scan, std::string_view name) {
  if (!scan.found()) return std::nullopt;
  return SearchHit{std::string(name), scan.Caption(name), scan.context(), scan.occurrences()};
}

}  // namespace

std::optional<SearchHit> FullTextSearch::SearchPage(std::string_view name, std::string_view page,
                                                    std::string_view query, std::size_t pieceSize) {
  PageScan scan(query, !IsTextFile(name));
  // A size of 0 would keep the loop below at the same offset for ever.
  pieceSize = std::max<std::size_t>(pieceSize, 1);
  for (std::size_t at = 0; at < page.size(); at += pieceSize)
    scan.Take(page.substr(at, pieceSize), at);
  scan.Finish();
  return HitOf(scan, name);
}

std::string FullTextSearch::CaptionOf(std::string_view page, std::string_view name) {
  // An empty query matches at once, so the scan serves only for its title.
  PageScan scan("", !IsTextFile(name));
  scan.Take(page, 0);
  scan.Finish();
  return scan.Caption(name);
}

namespace {

// One entry's result, made by the worker that searched it.
struct PageResult {
  enum class State { kMiss, kHit, kFailed };
  State state = State::kMiss;
  std::optional<SearchHit> hit;
  std::string error;
  std::exception_ptr failure;
};

// One entry read and searched; damage is its result, not an exception.
PageResult SearchEntry(PageReader& reader, const std::string& name, std::string_view query,
                       std::size_t pieceSize, bool count) {
  PageResult result;
  try {
    PageScan scan(query, !FullTextSearch::IsTextFile(name), count);
    reader.ReadInPieces(
        name, pieceSize, scan.overlap(),
        [&scan](std::string_view view, std::uint64_t offset) { scan.Take(view, offset); });
    scan.Finish();
    result.hit = HitOf(scan, name);
    if (result.hit) result.state = PageResult::State::kHit;
  } catch (const std::exception& e) {
    result.state = PageResult::State::kFailed;
    result.error = e.what();
    result.failure = std::current_exception();
  }
  return result;
}

}  // namespace

// Entries are searched on the ordered pool and received in container order,
// so a damaged entry ends the search exactly where the one-by-one walk would.
SearchOutcome FullTextSearch::Run(std::string_view text, const SearchHooks& hooks) const {
  SearchOutcome outcome;
  const std::string query = NormalizeQuery(text);
  if (query.empty()) return outcome;
  outcome.ran = true;

  const std::vector<std::string> names = image_.EntryNames();
  const std::vector<std::size_t> read = Filter().EntriesToRead(names, query);
  auto makeSearcher = [&] {
    try {
      if (hooks.onWorkerStart) hooks.onWorkerStart();
    } catch (...) {
      // A worker that could not be set up as asked still searches.
    }
    return [&, reader = std::make_shared<PageReader>(image_)](std::size_t k) {
      return SearchEntry(*reader, names[read[k]], query, pieceSize_, hooks.countOccurrences);
    };
  };
  // Progress counts every entry of the walk, those not read included.
  std::size_t done = 0;
  auto progressTo = [&](std::size_t entries) {
    for (; done < entries; ++done)
      if (hooks.onProgress) hooks.onProgress(done + 1, names.size());
  };
  auto receive = [&](std::size_t k, PageResult&& result) {
    progressTo(read[k]);
    if (result.state == PageResult::State::kFailed) {
      outcome.error = std::move(result.error);
      outcome.failedEntry = names[read[k]];
      outcome.failure = result.failure;
      return false;
    }
    if (result.state == PageResult::State::kHit) {
      outcome.hits.push_back(std::move(*result.hit));
      if (hooks.onHit) hooks.onHit(outcome.hits.back());
    }
    progressTo(read[k] + 1);
    return true;
  };
  OrderedOptions options;
  options.cancel = hooks.cancel;
  const OrderedEnd end = RunOrdered<PageResult>(read.size(), options, makeSearcher, receive);
  if (end == OrderedEnd::kCancelled)
    outcome.cancelled = true;
  else if (end == OrderedEnd::kAll)
    progressTo(names.size());
  return outcome;
}

}  // namespace ebook
