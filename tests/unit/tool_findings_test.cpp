// The lines `check` and `pack` print for what they find: a source's odd
// bytes quoted in a message reach the terminal as text, never as control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceFolder.h"

namespace ebook::tool {
namespace {

TEST(FindingsLines, PlaceKindAndMessageWithControlCharactersShown) {
  Findings findings;
  findings.Error("_book/settings.ini", 6, std::string("logo=b\0ok is not a value", 24));
  findings.Warning("page\x1b]2;x\x07.html", 0, "a\tb\r\n");
  findings.Warning("", 0, "caf\xC3\xA9");
  findings.Note("_book/contents.txt", 0, "drafted");
  const std::vector<std::string> expected = {
      "_book/settings.ini:6: error: logo=b\\x00ok is not a value",
      "page\\x1B]2;x\\x07.html: warning: a\tb\\x0D\\x0A",
      "(source folder): warning: caf\xC3\xA9",
      "_book/contents.txt: note: drafted",
  };
  EXPECT_EQ(findings.Lines(), expected);
}

}  // namespace
}  // namespace ebook::tool
