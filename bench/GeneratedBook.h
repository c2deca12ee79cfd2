#pragma once
// Generated books for the search benchmarks: pages of prose from a made-up
// vocabulary (compressing about as real text does), each page different, a
// rare word in every 2,000th page and "Chapter N" in every title and first
// heading; with or without the search index pack writes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "container/ContainerWriter.h"
#include "container/EntryNames.h"
#include "search/SearchIndexWriter.h"

namespace ebook::bench {

struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

inline constexpr const char* kRareWord = "quixotry";

struct ProseBookShape {
  int pages = 10000;
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  std::size_t pageBytes = 10000;  // average page size before compression (half to 1.5 times)
  bool searchIndex = false;       // carry the search index pack writes
};

struct ProseBook {
  std::string image;
  std::uint64_t htmlBytes = 0;
};

inline ProseBook MakeProseBook(const ProseBookShape& shape) {
  static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki",
                                           "lo", "mu", "na", "pe", "ri", "so", "tu", "ve",
                                           "wa", "ye", "th", "an", "er", "in", "on", "st"};
  Rng rng{shape.seed};
  std::vector<std::string> words;
  for (int i = 0; i < 4000; ++i) {
    std::string w;
    for (std::size_t s = 1 + rng.Below(4); s > 0; --s)
      w += kSyllables[rng.Below(std::size(kSyllables))];
    if (rng.Below(8) == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    words.push_back(w);
  }
  ProseBook book;
  std::vector<PackEntry> entries;
  for (int p = 0; p < shape.pages; ++p) {
    char name[48];
    std::snprintf(name, sizeof name, "PART%02d/PAGE%05d.HTML", p / 500, p);
    std::string page = "<html><head><title>Chapter " + std::to_string(p + 1) +
                       "</title></head>\n<body>\n<h1>Chapter " + std::to_string(p + 1) +
                       "</h1>\n<p>";
    const std::size_t target = shape.pageBytes / 2 + rng.Below(shape.pageBytes);
    while (page.size() < target) {
      page += words[rng.Below(words.size())];
      const std::size_t r = rng.Below(20);
      page += r == 0 ? ".</p>\n<p>" : r == 1 ? ", " : " ";
    }
    if (p % 2000 == 1000) page += std::string(" a ") + kRareWord + " here ";
    page += "</p>\n</body></html>\n";
    book.htmlBytes += page.size();
    entries.push_back({name, std::move(page)});
  }
  if (shape.searchIndex) {
    PageIndexer indexer;
    std::vector<IndexedPage> pages;
    std::uint64_t bytes = 0;
    for (const PackEntry& e : entries) {  // already in container order
      pages.push_back(indexer.Index(e.name, e.content));
      bytes += e.content.size();
    }
    SearchIndexBytes index = WriteSearchIndex(pages, ShardCountFor(bytes));
    entries.push_back({kSearchIndexEntry, std::move(index.head)});
    for (std::size_t i = 0; i < index.shards.size(); ++i)
      entries.push_back({SearchIndexShardEntry(i), std::move(index.shards[i])});
  }
  book.image = BuildBookImage(std::string("PROGRAM#1!#\0!2!#\0BYTES", 23), std::move(entries));
  return book;
}

}  // namespace ebook::bench
