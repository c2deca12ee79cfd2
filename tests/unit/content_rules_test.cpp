#include <gtest/gtest.h>

#include <regex>

#include "delivery/ContentRules.h"

namespace ebook {
namespace {

// The engine's blocker reads its filters as ECMAScript expressions (a subset):
// std::regex in that grammar checks what a pattern matches.
bool Matches(const std::string& pattern, const std::string& address) {
  return std::regex_search(address, std::regex(pattern, std::regex::ECMAScript));
}

TEST(ContentRules, FolderPatternsMatchTheFolderAndNoLookalike) {
  const struct {
    const char* prefix;
    const char* pattern;
    const char* lookalike;  // another folder a careless pattern would let in
  } cases[] = {
      {"file:///tmp/TMP1-2/", "^file:///tmp/TMP1-2/", "file:///tmp/TMP1-2x/"},
      {"file:///tmp/a.b/T/", "^file:///tmp/a\\.b/T/", "file:///tmp/aXb/T/"},
      {"file:///tmp/a+b*c?/T/", "^file:///tmp/a\\+b\\*c\\?/T/", "file:///tmp/aaab/T/"},
      {"file:///tmp/(x)[y]/T/", "^file:///tmp/\\(x\\)\\[y\\]/T/", "file:///tmp/x/T/"},
      {"file:///tmp/{2}|z/T/", "^file:///tmp/\\{2\\}\\|z/T/", "file:///tmp/z/T/"},
      {"file:///tmp/^$\\/T/", "^file:///tmp/\\^\\$\\\\/T/", "file:///tmp//T/"},
      {"file:///tmp/%20%7B/T/", "^file:///tmp/%20%7B/T/", "file:///tmp/%20%7b/T/"},
      // Bytes an address never holds raw are written as the engine would.
      {"file:///tmp/a b\xC3\xA9/T/", "^file:///tmp/a%20b%C3%A9/T/", "file:///tmp/a b/T/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const std::string pattern = ContentRulePrefixPattern(c.prefix);
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_FALSE(Matches(pattern, std::string(c.lookalike) + "PAGE.HTM"));
    EXPECT_FALSE(Matches(pattern, "file:///etc/passwd"));
  }
  // Addresses as the engine spells them match; raw bytes only in their
  // encoded form.
  EXPECT_TRUE(Matches(ContentRulePrefixPattern("file:///tmp/a.b/T/"), "file:///tmp/a.b/T/P.HTM"));
  EXPECT_TRUE(
      Matches(ContentRulePrefixPattern("file:///tmp/{2}|z/T/"), "file:///tmp/{2}|z/T/SUB/P.HTM"));
  EXPECT_TRUE(Matches(ContentRulePrefixPattern("file:///tmp/^$\\/T/"), "file:///tmp/^$\\/T/A"));
  EXPECT_TRUE(Matches(ContentRulePrefixPattern("file:///tmp/a b/"), "file:///tmp/a%20b/A"));
  // Only at the start: the folder's address inside another's query is not it.
  EXPECT_FALSE(Matches(ContentRulePrefixPattern("file:///tmp/T/"), "file:///x?file:///tmp/T/"));
}

TEST(ContentRules, RuleListsBlockFilesAndLetOnlyTheFolderThrough) {
  const std::string blockFiles =
      R"([{"trigger":{"url-filter":"^file:"},"action":{"type":"block"}},)"
      R"({"trigger":{"url-filter":"^file:","resource-type":["document"],)"
      R"("load-context":["top-frame"]},"action":{"type":"ignore-previous-rules"}})";
  EXPECT_EQ(FileConfinementRules(""), blockFiles + "]");
  // A backslash and a quote stay whole inside the JSON string.
  EXPECT_EQ(
      FileConfinementRules("file:///t/a\\\"b/"),
      blockFiles +
          R"(,{"trigger":{"url-filter":"^file:///t/a\\\\\"b/",)"
          R"("url-filter-is-case-sensitive":true},"action":{"type":"ignore-previous-rules"}},)"
          R"({"trigger":{"url-filter":"^file:.*%2f"},"action":{"type":"block"}}])");
}

}  // namespace
}  // namespace ebook
