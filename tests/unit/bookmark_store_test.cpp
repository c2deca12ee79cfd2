/*
 * Pins down how a book's title and number become the place where its bookmark is kept. The two are
 * joined into one text, which backslashes split into levels; one function returns the levels as a
 * list, the other as a slash-separated path with escapes. The in-memory store then shows that
 * writes and reads meet on the joined text, and that named values live beside the bookmark without
 * disturbing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/BookmarkStore.h"

namespace ebook {
namespace {

// The join comes before the split, so A\B with number 1 gives the levels A and B1. Leading,
// trailing and doubled backslashes leave no empty levels.
TEST(BookmarkStore, KeyPathSplitsAtBackslashes) {
  const struct {
    const char* title;
    const char* number;
    std::vector<std::string> levels;  // below Software / ORVELA eBook
  } cases[] = {
      {"Alpha", "42", {"Alpha42"}},
      {"Alpha", "", {"Alpha"}},
      {"A\\B", "1", {"A", "B1"}},
      {"A", "\\1", {"A", "1"}},
      {"\\\\A\\\\", "", {"A"}},
      {"", "", {}},
      {"\\", "\\", {}},
      {"..", "", {".."}},
      {"a/b", ".", {"a/b."}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected{"Software", "ORVELA eBook"};
    expected.insert(expected.end(), c.levels.begin(), c.levels.end());
    EXPECT_EQ(BookmarkKeyPath(c.title, c.number), expected) << c.title << "|" << c.number;
  }
}

TEST(BookmarkStore, GroupPathKeepsEveryLevelAName) {
  const struct {
    const char* title;
    const char* number;
    const char* group;
  } cases[] = {
      {"Alpha", "42", "/Software/ORVELA eBook/Alpha42"},
      {"My Book (2nd ed.)", "", "/Software/ORVELA eBook/My Book (2nd ed.)"},
      {"", "", "/Software/ORVELA eBook"},
      {"..", "", "/Software/ORVELA eBook/%2E."},
      {".", "", "/Software/ORVELA eBook/%2E"},
      {"..\\..", "", "/Software/ORVELA eBook/%2E./%2E."},
      {"a..b", "", "/Software/ORVELA eBook/a..b"},
      {"a/b", "", "/Software/ORVELA eBook/a%2Fb"},
      {"%2F", "", "/Software/ORVELA eBook/%252F"},
      {"[x]=1", "", "/Software/ORVELA eBook/%5Bx%5D%3D1"},
      {"x", " ", "/Software/ORVELA eBook/x%20"},
      {"\xC3\xA9", "", "/Software/ORVELA eBook/%C3%A9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BookmarkGroupPath(c.title, c.number), c.group) << c.title << "|" << c.number;
  }
}

TEST(BookmarkStore, SameTitleAndNumberShareOneBookmark) {
  MemoryBookmarkStore store;
  EXPECT_EQ(store.Read("Alpha", "42"), "");
  EXPECT_TRUE(store.Write("Alpha", "42", "ebook://book/P2.HTML"));
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://book/P2.HTML");
  EXPECT_EQ(store.Read("Alpha4", "2"), "ebook://book/P2.HTML");  // the key is title + number
  EXPECT_EQ(store.Read("Alpha", "43"), "");
  store.Write("Alpha", "42", "ebook://book/P3.HTML");
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://book/P3.HTML");
  // The second write replaced the first, and reading absent keys added none.
  EXPECT_EQ(store.values().size(), 1u);
}

TEST(BookmarkStore, ViewValuesShareTheBookmarksKey) {
  MemoryBookmarkStore store;
  ASSERT_TRUE(store.Write("Alpha", "42", "ebook://book/P2.HTML"));
  ASSERT_TRUE(store.WriteValues("Alpha", "42", {{"zoom", "125"}, {"sidepanel", "300"}}));
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://book/P2.HTML");
  EXPECT_EQ(store.ReadValue("Alpha4", "2", "zoom"), "125");
  EXPECT_EQ(store.ReadValue("Alpha", "42", "sidepanel"), "300");
  EXPECT_EQ(store.ReadValue("Alpha", "42", "window"), "");
  EXPECT_EQ(store.ReadValue("Beta", "", "zoom"), "");
}

}  // namespace
}  // namespace ebook
