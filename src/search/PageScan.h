#pragma once
// What the search learns of one page, gathered piece by piece as the page is
// inflated, so that a page costs memory for a piece and not for its size:
// whether the search text occurs in it, and its caption (see
// FullTextSearch::CaptionOf). A piece starts with the end of the piece before
// it (overlap() bytes), so that a word across two pieces is still found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ebook {

class PageScan {
 public:
  // `query` as searched (already lower-cased).
  explicit PageScan(std::string_view query);

  // How many bytes of the previous piece each piece must repeat.
  std::size_t overlap() const { return overlap_; }
  // The page's bytes from `offset` on; pieces come in order.
  void Take(std::string_view view, std::uint64_t offset);

  bool found() const { return found_; }
  // The trimmed text between the first "<title>" and the first "</title>",
  // else `name`. A title is kept up to kMaxTitleBytes; a longer one is cut.
  std::string Caption(std::string_view name) const;

  static constexpr std::size_t kMaxTitleBytes = std::size_t{64} << 10;

 private:
  void KeepTitle(std::string_view view, std::uint64_t offset);

  std::string query_;
  std::size_t overlap_;
  bool found_ = false;
  std::optional<std::uint64_t> open_;   // where the first "<title>" starts
  std::optional<std::uint64_t> close_;  // where the first "</title>" starts
  std::uint64_t keptUpTo_ = 0;          // the end of the title bytes kept
  std::string title_;
};

}  // namespace ebook
