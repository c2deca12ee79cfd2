#pragma once
// The all-pages search: finds a word or phrase in the text a reader sees on
// every HTML and text entry of a book (see VisibleText: markup, scripts and
// comments left out, references decoded, blanks collapsed, letter case folded
// as page names fold it), and names each page found by its decoded title.
//
// The scan walks the image's entry index, reads only the pages the book's
// search index cannot rule out (PageFilter; every page in a book without
// one), inflates each searched entry once,
// in pieces of bounded size, and looks for the word in each piece as it
// comes; it never scans the image byte by byte. Entries are searched on a pool of worker threads
// (one per core) while the calling thread hands results on in container order. It only reads the
// BookImage through its const operations, which build nothing and change nothing (the index is made
// when the image is assigned), so a search can run on a worker thread while other threads read the
// same image, as long as no one assigns or clears the image meanwhile.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/PageScan.h"

namespace ebook {

class BookImage;
class PageFilter;

struct SearchHit {
  std::string name;      // the entry name, as the entry walk yields it
  std::string caption;   // the page's decoded title in UTF-8, or the entry name
  MatchContext context;  // the page's text around the first match
  // How often the text occurs in the page as ranking counts (see
  // SearchHooks::countOccurrences); unset when not counted.
  std::optional<std::size_t> occurrences;
};

struct SearchOutcome {
  // False when the search text was blank: nothing was searched, and the
  // previous results and status should stay as they are.
  bool ran = false;
  bool cancelled = false;
  std::vector<SearchHit> hits;  // in container order
  // Set when an entry could not be read (a damaged page). The hits found
  // before it are kept; the search stopped there.
  std::string error;
  std::string failedEntry;
  std::exception_ptr failure;

  bool failed() const { return failure != nullptr; }
  // "N Pages found".
  std::string Status() const;
};

// onHit and onProgress are called on the thread that runs the search.
struct SearchHooks {
  // Called for each result as it is found, in container order.
  std::function<void(const SearchHit&)> onHit;
  // Called after each entry of the walk with (entries done, entries in all),
  // also for entries the search index ruled out.
  std::function<void(std::size_t, std::size_t)> onProgress;
  // Checked between entries (and while waiting for one); when it becomes
  // true the search stops and reports cancelled, keeping the hits so far.
  const std::atomic<bool>* cancel = nullptr;
  // Called first on each worker thread of the search; the window lowers
  // their priority there, so that it stays quick to repaint while they
  // take every core.
  std::function<void()> onWorkerStart;
  // Whether each hit also counts the text's occurrences in its page
  // (quotes folded alike), so that ranking need not read the page again.
  bool countOccurrences = false;
};

class FullTextSearch {
 public:
  // Pages are inflated in pieces of `pieceSize` bytes, so that a huge page
  // costs no more memory than a small one.
  explicit FullTextSearch(const BookImage& image, std::size_t pieceSize = kPieceSize);

  static constexpr std::size_t kPieceSize = std::size_t{256} << 10;

  // Runs the search for `text` (as typed). Never throws for a damaged book:
  // the error is returned in the outcome after the final count is known. A
  // page the search index rules out is not read, so damage inside it that
  // leaves its last four stored bytes is not seen (`verify` sees it).
  SearchOutcome Run(std::string_view text, const SearchHooks& hooks = {}) const;

  // The search text as searched, in UTF-8 (read as the pages are: UTF-8
  // where it is, else windows-1252): letters lower-cased, blanks as one,
  // trimmed of characters of code 32 or below at both ends. Empty means: do
  // not search.
  static std::string NormalizeQuery(std::string_view text);
  // Whether an entry is searched: its extension (from the last "." on,
  // unless a "\" or ":" follows it) is exactly ".HTM", ".HTML", ".XHTML",
  // ".XHT" or ".TXT".
  static bool IsSearchedName(std::string_view name);
  // Whether a searched entry is a text file (".TXT"), shown as it stands.
  static bool IsTextFile(std::string_view name);
  // One whole page searched as the search does, read in pieces of
  // `pieceSize` bytes: the result, or nullopt when the page does not hold
  // `query` (as NormalizeQuery makes it).
  static std::optional<SearchHit> SearchPage(std::string_view name, std::string_view page,
                                             std::string_view query,
                                             std::size_t pieceSize = kPieceSize);
  // The caption of a page: its first title, decoded, else `name`.
  static std::string CaptionOf(std::string_view page, std::string_view name);

 private:
  // The book's search index, read at the first Run and kept for the next
  // (quote spellings run one search each).
  struct LazyFilter {
    std::once_flag once;
    std::unique_ptr<PageFilter> filter;
    ~LazyFilter();
  };
  const PageFilter& Filter() const;

  const BookImage& image_;
  std::size_t pieceSize_;
  std::shared_ptr<LazyFilter> filter_;
};

}  // namespace ebook
