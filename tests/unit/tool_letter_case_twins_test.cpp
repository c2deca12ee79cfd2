// The references to a renamed letter-case twin, rewritten in a packed copy:
// only whole values that name it, in the spelling that reaches it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LetterCaseTwins.h"

namespace ebook::tool {
namespace {

TEST(ToolLetterCaseTwins, OnlyWholeAddressesAreRewritten) {
  const std::map<std::string, std::string> rewrites{{"Index.html", "Index-2.html"},
                                                    {"Index.html#A", "Index-2.html#A"}};
  const struct {
    const char* text;
    const char* rewritten;
  } cases[] = {
      {"<a href=\"Index.html\">", "<a href=\"Index-2.html\">"},
      {"<a href='Index.html#A'>", "<a href='Index-2.html#A'>"},
      {"<a href=Index.html>", "<a href=Index-2.html>"},
      {"url(Index.html) url( Index.html )", "url(Index-2.html) url( Index-2.html )"},
      {"<a href=\"index.html\">", "<a href=\"index.html\">"},      // the other twin
      {"<a href=\"MyIndex.html\">", "<a href=\"MyIndex.html\">"},  // a longer name
      {"<a href=\"Index.html#B\">", "<a href=\"Index.html#B\">"},  // not in the table
      {"see Index.html.bak", "see Index.html.bak"},                // not a whole value
      {"Index.html", "Index-2.html"},                              // at both ends
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteAddresses(c.text, rewrites), c.rewritten) << c.text;
}

}  // namespace
}  // namespace ebook::tool
