#include "search/ui/SearchHighlight.h"

#include "delivery/ui/PagePane.h"

namespace ebook {

SearchHighlight::SearchHighlight(PagePane& pane) : pane_(pane) {}

SearchHighlight::~SearchHighlight() {
  // The pane must not report to a highlight that is gone.
  if (marking_) pane_.MarkText({}, nullptr);
}

void SearchHighlight::HighlightOnNextLoad(const std::string& text) {
  Clear();
  text_ = text;
  armed_ = !text_.empty();
}

void SearchHighlight::PageLoaded() {
  if (!armed_) return;
  armed_ = false;
  HighlightNow(text_);
}

void SearchHighlight::HighlightNow(const std::string& text) {
  text_ = text;
  armed_ = false;
  matches_ = -1;
  // The results were found without regard to letter case; so is the mark.
  Mark(text_);
}

void SearchHighlight::Next() {
  if (!text_.empty()) pane_.NextMark();
}

void SearchHighlight::Previous() {
  if (!text_.empty()) pane_.PreviousMark();
}

void SearchHighlight::Clear() {
  armed_ = false;
  text_.clear();
  matches_ = -1;
  Mark({});
}

void SearchHighlight::Mark(const std::string& text) {
  marking_ = true;
  pane_.MarkText(text, [this](int count) { Report(count); });
}

void SearchHighlight::Report(int count) {
  matches_ = count;
  if (onFound_) onFound_(count);
}

}  // namespace ebook
