// The search index narrows the pages the search reads and nothing else: a
// book searched with it finds what the same book without it finds, hit for
// hit, and an index that does not fit the book (damaged, cut, of other
// pages, made before a page changed) hides no page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SearchIndexPack.h"
#include "TestBook.h"
#include "common/AsciiText.h"
#include "container/BookImage.h"
#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "search/FullTextSearch.h"
#include "search/PageFilter.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexWriter.h"
#include "search/SearchRanking.h"

namespace ebook {
namespace {

using Pages = std::vector<std::pair<std::string, std::string>>;

// The pages of the sample book, named as pack names them.
Pages SampleBook() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(EBOOK_SOURCE_DIR) / "examples" / "sample-book";
  Pages pages;
  for (const auto& file : fs::recursive_directory_iterator(root)) {
    const std::string relative = file.path().lexically_relative(root).generic_string();
    if (!file.is_regular_file() || relative.starts_with("_book")) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    pages.emplace_back(AsciiUpper(relative), bytes.str());
  }
  return pages;
}

// Pages where a reader's text and the bytes differ most.
Pages Fixtures() {
  std::string big = "<title>Big</title><p>";
  while (big.size() < (std::size_t{600} << 10)) big += "filler text of a long page ";
  big += "needle at the far end</p>";
  return {
      {"A.HTM", "<title>Quick</title><p>The Quick brown fox jumps over the lazy dog.</p>"},
      {"B.HTML", "<p>qu<b>ick</b> split by a tag, fo&#x78; by a reference &amp; more</p>"},
      {"C.HTM",
       "<p>\xC3\x84pfel und Stra\xC3\x9F"
       "e, \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, "
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0</p>"},
      {"D.HTM", "<p>what\xE2\x80\x99s \xE2\x80\x9Cquoted\xE2\x80\x9D and what's \"plain\"</p>"},
      {"E.HTM", "<script>var quick = 1;</script><!-- quick --><style>p{}</style><p>hidden</p>"},
      {"F.TXT", "<p>markup in a text file</p>   quick\n\n\tfox"},
      {"G.HTM", "<p>caf\xE9 in windows-1252, na\xEFve</p>"},
      {"H.HTM", ""},
      {"I.HTM", "<title>only a title</title>"},
      {"J.HTM", "<p>x</p>"},
      {"K.HTM", "<p>many     blanks\n\nbetween&nbsp;words</p><div>block</div>break"},
      {"L.HTM", big},
      {"PICTURE.GIF", "GIF89a quick fox"},
      {"XSE1.ORVC", "[search]\nrank=1\nquick=1"},
  };
}

const char* const kQueries[] = {
    "q",
    "x",
    "a",
    "\xC3\xA4",
    "'",
    "\"",
    "&",
    " ",  // one character
    "qu",
    "fo",
    "\xC3\x9F",
    "ck",
    "a ",  // two bytes
    "quick",
    "QUICK",
    "fox jumps",
    "brown  fox",
    "quick split",  // words
    "fox by",
    "& more",
    "\xC3\xA4pfel",
    "STRASSE",
    "stra\xC3\x9F"
    "e",
    "\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
    "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
    "what's",
    "what\xE2\x80\x99s",
    "\"quoted\"",
    "\xE2\x80\x9Cplain\xE2\x80\x9D",
    "caf\xC3\xA9",
    "na\xC3\xAFve",
    "many blanks between words",
    "block break",
    "hidden",
    "markup in",
    "<p>",
    "needle at the far end",
    "zebra",
    "lantern",
    "keeper",
    "fog",
    "\xC3\xA9"
    "clat",
    "the",
    "signals",
    "light",
};

std::string Image(Pages pages, bool withIndex) {
  std::vector<PackEntry> entries;
  for (auto& [name, content] : pages) entries.emplace_back(name, content);
  if (withIndex) tool::AddSearchIndex(entries);
  return BuildBookImage(test::ProgramBytes(), std::move(entries));
}

// What a search shows, in order: names, titles, contexts, counts.
std::string Shown(const BookImage& image, const std::string& query, bool ranked) {
  const SearchOutcome outcome =
      ranked ? RunQuoteFolded(image, query) : FullTextSearch(image).Run(query);
  std::string shown = outcome.error + "|" + outcome.failedEntry + "\n";
  std::vector<std::size_t> order;
  if (ranked) {
    order = RankSearchHits(image, outcome.hits, query);
  } else {
    for (std::size_t i = 0; i < outcome.hits.size(); ++i) order.push_back(i);
  }
  for (const std::size_t i : order) {
    const SearchHit& hit = outcome.hits[i];
    shown += hit.name + "\t" + hit.caption + "\t" + hit.context.text + "\t" +
             std::to_string(hit.context.matchBegin) + "\n";
  }
  return shown;
}

void ExpectSameAsScan(const Pages& pages, const std::string& what) {
  const BookImage plain(Image(pages, false));
  const BookImage indexed(Image(pages, true));
  ASSERT_FALSE(PageFilter(plain).on());
  ASSERT_TRUE(PageFilter(indexed).on()) << what;
  for (const char* query : kQueries) {
    for (const bool ranked : {false, true})
      EXPECT_EQ(Shown(indexed, query, ranked), Shown(plain, query, ranked))
          << what << ", query '" << query << "'" << (ranked ? ", ranked" : "");
  }
}

TEST(SearchIndex, FindsWhatTheScanFinds) {
  ExpectSameAsScan(SampleBook(), "the sample book");
  ExpectSameAsScan(Fixtures(), "the fixtures");
}

// The index rules pages out: a rare word reads only the pages that hold it.
TEST(SearchIndex, ReadsOnlyCandidates) {
  const BookImage image(Image(Fixtures(), true));
  const std::vector<std::string> names = image.EntryNames();
  const PageFilter filter(image);
  const auto read = [&](const std::string& query) {
    std::vector<std::string> out;
    for (const std::size_t i : filter.EntriesToRead(names, FullTextSearch::NormalizeQuery(query)))
      out.push_back(names[i]);
    return out;
  };
  EXPECT_EQ(read("lazy dog"), std::vector<std::string>{"A.HTM"});
  EXPECT_EQ(read("zebra"), std::vector<std::string>{});
  EXPECT_EQ(read("quick").size(), 3u);  // A, B (by its visible text) and F
  EXPECT_GE(read("x").size(), 3u);
}

// The entries of an index made for `pages` (in container order).
struct IndexEntries {
  std::string head;
  std::vector<std::string> shards;
};

IndexEntries IndexOf(const Pages& pages) {
  PageIndexer indexer;
  std::vector<IndexedPage> indexed;
  for (const auto& [name, content] : pages)
    if (FullTextSearch::IsSearchedName(name)) indexed.push_back(indexer.Index(name, content));
  SearchIndexBytes bytes = WriteSearchIndex(indexed);
  return {std::move(bytes.head), std::move(bytes.shards)};
}

std::string Varint(std::uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7F) | 0x80);
  return out + static_cast<char>(value);
}

// A shard of one gram whose list is `list` (`bitmap`, or page numbers).
std::string OneGramShard(std::size_t pageCount, std::string_view gram, const std::string& list,
                         bool bitmap) {
  const std::uint32_t code = static_cast<std::uint32_t>(static_cast<unsigned char>(gram[0]) << 16 |
                                                        static_cast<unsigned char>(gram[1]) << 8 |
                                                        static_cast<unsigned char>(gram[2]));
  return std::string(SearchIndex::kShardMagic) + Varint(pageCount) + Varint(1) + Varint(code) +
         Varint(list.size() << 1 | (bitmap ? 1 : 0)) + list;
}

// The head of `good` with its shards replaced by `shards`, recorded truly.
std::string HeadFor(const IndexEntries& good, const std::vector<std::string>& shards) {
  std::size_t pagesEnd = 4;  // after the pages: walk them as the reader does
  const auto varint = [&](std::size_t& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(good.head[at++]);
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) return value;
    }
  };
  const std::uint64_t pages = varint(pagesEnd);
  for (std::uint64_t p = 0; p < pages; ++p) pagesEnd += varint(pagesEnd) + 4;
  std::string head = good.head.substr(0, pagesEnd) + Varint(shards.size());
  for (const std::string& shard : shards) {
    head += Varint(shard.size());
    const std::uint32_t adler = SearchIndex::AdlerOf(shard);
    for (int i = 0; i < 4; ++i) head += static_cast<char>((adler >> (8 * i)) & 0xFF);
  }
  return head;
}

// An index that does not fit its book, and the stored bytes of entries it
// brings as they stand.
struct Misfit {
  const char* what;
  IndexEntries index;
  std::vector<std::pair<std::string, std::string>> raw;  // stored bytes as they stand
  bool oneGram = false;  // made by hand: true to nothing but its "zeb"
};

Pages PagesWithZebra() {
  Pages pages = Fixtures();
  pages.emplace_back("Z.HTM", "<p>zebra crossing</p>");
  std::sort(pages.begin(), pages.end());  // container order
  return pages;
}

std::vector<Misfit> Misfits(const Pages& pages) {
  const IndexEntries good = IndexOf(pages);
  Pages before = pages, fewer, renamed = pages, reordered = pages;
  for (auto& [name, content] : before)
    if (name == "Z.HTM") content = "<p>horse crossing</p>";
  for (const auto& page : pages)
    if (page.first != "B.HTML") fewer.push_back(page);
  for (auto& page : renamed)
    if (page.first == "B.HTML") page.first = "BB.HTML";
  std::swap(reordered[0], reordered[1]);
  std::size_t searched = 0;
  for (const auto& page : pages) searched += FullTextSearch::IsSearchedName(page.first);
  // Shards of one gram made by hand, each recorded truly in its head: only
  // their list is wrong, and a search of that gram alone reads it.
  const auto crafted = [&](const std::string& shard) {
    return IndexEntries{HeadFor(good, {shard}), {shard}};
  };
  const std::string bits((searched + 7) / 8, '\xFF');  // beyond the last page too
  const std::string other = IndexOf(fewer).shards[0];
  return {
      {"made before a page changed", IndexOf(before), {}},
      {"of fewer pages", IndexOf(fewer), {}},
      {"of a page by another name", IndexOf(renamed), {}},
      {"of the pages in another order", IndexOf(reordered), {}},
      {"head cut short", {good.head.substr(0, good.head.size() / 2), good.shards}, {}},
      {"head with bytes after it", {good.head + "x", good.shards}, {}},
      {"head of another version", {"FTS2" + good.head.substr(4), good.shards}, {}},
      {"head of no shard", {HeadFor(good, {}), {}}, {}},
      {"a shard missing", {good.head, {}}, {}},
      {"a shard of another index", {good.head, {other}}, {}},
      {"a shard cut short", {good.head, {good.shards[0].substr(0, good.shards[0].size() - 3)}}, {}},
      {"a shard of another page count",
       crafted(OneGramShard(searched + 1, "zeb", "\x01", false)),
       {},
       true},
      {"a list naming a page beyond the last",
       crafted(OneGramShard(searched, "zeb", Varint(searched), false)),
       {},
       true},
      {"a list whose last number runs past its end",
       crafted(OneGramShard(searched, "zeb", "\x01\x81", false)),
       {},
       true},
      {"a bitmap with bits beyond the last page",
       crafted(OneGramShard(searched, "zeb", bits, true)),
       {},
       true},
      {"a shard whose stored data is damaged",
       {good.head, {}},
       {{SearchIndexShardEntry(0), "\x78\x9C broken"}}},
  };
}

TEST(SearchIndex, AnIndexThatDoesNotFitHidesNoPage) {
  const Pages pages = PagesWithZebra();
  const BookImage plain(test::MakeImage(pages));
  for (const Misfit& c : Misfits(pages)) {
    Pages entries = pages;
    entries.emplace_back(kSearchIndexEntry, c.index.head);
    for (std::size_t i = 0; i < c.index.shards.size(); ++i)
      entries.emplace_back(SearchIndexShardEntry(i), c.index.shards[i]);
    std::string bytes = test::MakeImage(entries);
    for (const auto& [name, stored] : c.raw) bytes += test::RawEntry(name, stored);
    const BookImage image(bytes);
    for (const char* query : {"zeb", "ze", "z", "zebra", "quick", "crossing"}) {
      if (c.oneGram && std::string_view(query).size() > 3) continue;
      EXPECT_EQ(Shown(image, query, false), Shown(plain, query, false))
          << c.what << ", query '" << query << "'";
    }
  }
}

}  // namespace
}  // namespace ebook
