// The search's page reader on arbitrary pages: read in pieces of any size it
// gives the text and title it gives whole; the text is UTF-8 with single
// blanks between words and none at either end; and any stretch of it, typed
// as a search text, finds the page.
//
// Input: one byte choosing the piece size (1 to 128) and whether the page is
// HTML (even) or a text file (odd), then the page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/TextEncoding.h"
#include "search/FullTextSearch.h"
#include "search/VisibleText.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Read {
  std::string text;
  std::string title;
};

Read ReadInPieces(std::string_view page, bool markup, std::size_t piece) {
  ebook::VisibleText reader(markup);
  Read read;
  for (std::size_t at = 0; at < page.size(); at += piece)
    reader.Feed(page.substr(at, piece), read.text);
  reader.Finish(read.text);
  read.title = std::string(reader.title());
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool markup = (data[0] & 1) == 0;
  const std::size_t piece = (data[0] >> 1) + 1;
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);

  const Read whole = ReadInPieces(page, markup, page.size() + 1);
  const Read pieces = ReadInPieces(page, markup, piece);
  Check(pieces.text == whole.text && pieces.title == whole.title);
  Check(ebook::IsValidUtf8(whole.text) && ebook::IsValidUtf8(whole.title));
  Check(whole.title.size() <= ebook::VisibleText::kMaxTitleBytes);
  const std::string_view text = whole.text;
  Check(text.empty() || (text.front() != ' ' && text.back() != ' '));
  Check(text.find("  ") == std::string_view::npos);
  Check(text.find_first_of("\t\n\f\r") == std::string_view::npos);

  // A stretch of the text from the middle on, cut at whole characters.
  std::size_t from = text.size() / 3;
  while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
  std::size_t to = from + std::min<std::size_t>(text.size() - from, 12);
  while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
  const std::string query = ebook::FullTextSearch::NormalizeQuery(text.substr(from, to - from));
  if (!query.empty())
    Check(ebook::FullTextSearch::SearchPage(markup ? "PAGE.HTM" : "PAGE.TXT", page, query, piece)
              .has_value());
  return 0;
}
