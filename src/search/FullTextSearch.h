#pragma once
// The all-pages search: finds a word or phrase in every HTML and text entry of
// a book and names each page found by its HTML title.
//
// The scan walks the image's entry index, inflates each searched entry once,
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
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

class BookImage;

struct SearchHit {
  std::string name;     // the entry name, as the entry walk yields it
  std::string caption;  // the page's title (8-bit text as stored), or the entry name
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
  // Called after each entry of the walk with (entries done, entries in all).
  std::function<void(std::size_t, std::size_t)> onProgress;
  // Checked between entries (and while waiting for one); when it becomes
  // true the search stops and reports cancelled, keeping the hits so far.
  const std::atomic<bool>* cancel = nullptr;
  // Called first on each worker thread of the search; the window lowers
  // their priority there, so that it stays quick to repaint while they
  // take every core.
  std::function<void()> onWorkerStart;
};

class FullTextSearch {
 public:
  // Pages are inflated in pieces of `pieceSize` bytes, so that a huge page
  // costs no more memory than a small one.
  explicit FullTextSearch(const BookImage& image, std::size_t pieceSize = kPieceSize)
      : image_(image), pieceSize_(pieceSize) {}

  static constexpr std::size_t kPieceSize = std::size_t{256} << 10;

  // Runs the search for `text` (as typed). Never throws for a damaged book:
  // the error is returned in the outcome after the final count is known.
  SearchOutcome Run(std::string_view text, const SearchHooks& hooks = {}) const;

  // The search text as searched: ASCII-lower-cased, trimmed of characters of
  // code 32 or below at both ends. Empty means: do not search.
  static std::string NormalizeQuery(std::string_view text);
  // Whether an entry is searched: its extension (from the last "." on,
  // unless a "\" or ":" follows it) is exactly ".HTM", ".HTML" or ".TXT".
  static bool IsSearchedName(std::string_view name);
  // The caption of a page: the trimmed text between the first "<title>" and
  // the first "</title>", in any letter case, else `name`.
  static std::string CaptionOf(std::string_view text, std::string_view name);

 private:
  const BookImage& image_;
  std::size_t pieceSize_;
};

}  // namespace ebook
