#include "search/PageScan.h"

#include <algorithm>

#include "common/LetterCase.h"
#include "common/TextEncoding.h"
#include "search/FoldedFind.h"

namespace ebook {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `at` moved back to the start of the character it falls in.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && IsContinuation(text[at])) --at;
  return at;
}

}  // namespace

PageScan::PageScan(std::string_view query, bool markup, bool count)
    : reader_(markup),
      query_(query),
      foldBeyondAscii_(std::any_of(query.begin(), query.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
  if (count) counter_.emplace(query);
}

void PageScan::Take(std::string_view view, std::uint64_t offset) {
  if (offset + view.size() <= taken_) return;
  if (offset < taken_) view.remove_prefix(static_cast<std::size_t>(taken_ - offset));
  taken_ += view.size();
  // Found, its context and the title read: the rest of the page changes
  // nothing the scan gives (the page is still inflated to its end, so
  // damage after the match is still found).
  if (collected_ && !counter_ && reader_.titleRead()) return;
  // The text of a piece is seldom longer than the piece.
  text_.reserve(text_.size() + view.size());
  const std::size_t before = text_.size();
  reader_.Feed(view, text_);
  Advance(before);
}

void PageScan::Finish() {
  const std::size_t before = text_.size();
  reader_.Finish(text_);
  Advance(before);
  if (found_) ShapeContext();
}

// The text from `newText` on has just come.
void PageScan::Advance(std::size_t newText) {
  if (counter_) counter_->Add(std::string_view(text_).substr(newText));
  if (!found_)
    Search();
  else if (!collected_)
    Collect();
  else
    text_.clear();  // counted, and needed no more
}

void PageScan::Search() {
  // Case pairs beyond ASCII have the same length in UTF-8, so a match in
  // the folded text stands at the same bytes in the text.
  const std::string folded = foldBeyondAscii_ ? LowerUtf8(text_) : std::string();
  const std::size_t at = FindFolded(foldBeyondAscii_ ? folded : text_, query_);
  if (at == std::string_view::npos) {
    // Keep what a match or its context could still start in.
    const std::size_t keep = query_.size() + kBefore;
    if (text_.size() > keep) {
      text_.erase(0, CharacterStart(text_, text_.size() - keep));
      dropped_ = true;
    }
    return;
  }
  found_ = true;
  const std::size_t from = CharacterStart(text_, at > kBefore ? at - kBefore : 0);
  dropped_ = dropped_ || from > 0;
  context_.text = text_.substr(from);
  context_.matchBegin = at - from;
  context_.matchEnd = context_.matchBegin + query_.size();
  text_.clear();
  Collect();
}

void PageScan::Collect() {
  context_.text += text_;
  text_.clear();
  // A few bytes more than shown: the last character whole, and a sign that
  // text goes on.
  if (context_.text.size() > context_.matchEnd + kAfter + 4) {
    collected_ = true;
    if (!counter_) reader_.StopText();
  }
}

// Cuts the context at blanks where it leaves text out, and marks the cuts.
void PageScan::ShapeContext() {
  std::string& text = context_.text;
  std::size_t end = text.size();
  const bool cutAfter = end > context_.matchEnd + kAfter;
  if (cutAfter) {
    end = CharacterStart(text, context_.matchEnd + kAfter);
    const std::size_t blank = text.rfind(' ', end);
    if (blank != std::string::npos && blank >= context_.matchEnd) end = blank;
  }
  std::size_t begin = 0;
  if (dropped_) {
    const std::size_t blank = text.find(' ');
    if (blank < context_.matchBegin) begin = blank + 1;
  }
  std::string shaped;
  if (dropped_) shaped += kEllipsis;
  shaped.append(text, begin, end - begin);
  if (cutAfter) shaped += kEllipsis;
  const std::size_t shift = (dropped_ ? kEllipsis.size() : 0) - begin;
  context_.matchBegin += shift;
  context_.matchEnd += shift;
  text = std::move(shaped);
}

std::string PageScan::Caption(std::string_view name) const {
  const std::string_view title = reader_.title();
  if (!title.empty()) return std::string(title);
  return IsValidUtf8(name) ? std::string(name) : Windows1252ToUtf8(name);
}

}  // namespace ebook
