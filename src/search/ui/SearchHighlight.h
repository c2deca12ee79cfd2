#pragma once
// Marks the search text in a page opened from the search results, as readers
// expect: every occurrence is highlighted once the page has loaded, the first
// one scrolled into view, and the reader can step from match to match.
//
// Works through the pane's marks; the pane's own find dialog moves the same
// marks, so a search there simply takes over.

#include <functional>
#include <string>

namespace ebook {

class PagePane;

class SearchHighlight {
 public:
  // `pane` must outlive the highlight.
  explicit SearchHighlight(PagePane& pane);
  ~SearchHighlight();
  SearchHighlight(const SearchHighlight&) = delete;
  SearchHighlight& operator=(const SearchHighlight&) = delete;

  // Highlights `text` (UTF-8) in the next page that finishes loading: call it
  // right after navigating to a result. An empty text only clears.
  void HighlightOnNextLoad(const std::string& text);
  // A page has finished loading (the pane's `loaded` event).
  void PageLoaded();
  // Highlights `text` in the page shown now.
  void HighlightNow(const std::string& text);
  // The next or previous match, wrapping around; nothing without a text.
  void Next();
  void Previous();
  // Removes the highlight.
  void Clear();

  const std::string& text() const { return text_; }
  // Matches found in the page by the last highlight (-1 until it reports);
  // `onFound` is told each time (tests and a status line may use it).
  int matches() const { return matches_; }
  void SetOnFound(std::function<void(int matches)> onFound) { onFound_ = std::move(onFound); }

 private:
  void Mark(const std::string& text);
  void Report(int count);

  PagePane& pane_;
  std::string text_;
  bool armed_ = false;
  bool marking_ = false;
  int matches_ = -1;
  std::function<void(int)> onFound_;
};

}  // namespace ebook
