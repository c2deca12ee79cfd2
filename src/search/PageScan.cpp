#include "search/PageScan.h"

#include <algorithm>

#include "common/AsciiText.h"
#include "search/FoldedFind.h"

namespace ebook {

namespace {

constexpr std::string_view kOpen = "<title>";
constexpr std::string_view kClose = "</title>";

}  // namespace

PageScan::PageScan(std::string_view query)
    : query_(query), overlap_(std::max({query.size(), kOpen.size(), kClose.size()}) - 1) {}

void PageScan::Take(std::string_view view, std::uint64_t offset) {
  if (!found_) found_ = FindFolded(view, query_) != std::string_view::npos;
  if (!open_) {
    if (const std::size_t at = FindFolded(view, kOpen); at != std::string_view::npos) {
      open_ = offset + at;
      keptUpTo_ = *open_ + kOpen.size();
    }
  }
  if (!close_) {
    if (const std::size_t at = FindFolded(view, kClose); at != std::string_view::npos)
      close_ = offset + at;
  }
  if (open_) KeepTitle(view, offset);
}

void PageScan::KeepTitle(std::string_view view, std::uint64_t offset) {
  // A "</title>" before the end of the first "<title>" means no title.
  if (close_ && *close_ < keptUpTo_) return;
  const std::uint64_t end = std::min<std::uint64_t>(offset + view.size(), close_.value_or(~0ull));
  if (end <= keptUpTo_ || keptUpTo_ < offset) return;
  const std::size_t room = kMaxTitleBytes - std::min(title_.size(), kMaxTitleBytes);
  const std::uint64_t count = std::min<std::uint64_t>(end - keptUpTo_, room);
  title_.append(view.substr(keptUpTo_ - offset, count));
  keptUpTo_ = end;
}

std::string PageScan::Caption(std::string_view name) const {
  if (!open_ || !close_ || *close_ < *open_ + kOpen.size()) return std::string(name);
  // Bytes kept before the "</title>" was seen may run past it.
  const std::uint64_t length = *close_ - (*open_ + kOpen.size());
  return std::string(TrimControl(std::string_view(title_).substr(0, length)));
}

}  // namespace ebook
