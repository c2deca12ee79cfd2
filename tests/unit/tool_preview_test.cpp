// What `ebook-tool preview --watch` reopens a book at: the page the book
// reported showing, as the book's first argument takes it back.

#include <gtest/gtest.h>

#include <string>

#include "Commands.h"
#include "TestPlatform.h"

namespace ebook::tool {
namespace {

TEST(PreviewShownPage, ThePageNameAsTheBookTakesItBack) {
  // The addresses below are the Linux viewer's; preview runs only there.
  SKIP_UNLESS_POSIX("preview runs the Linux viewer");
  const struct {
    const char* address;
    const char* page;
  } cases[] = {
      {"ebook://pages/INDEX.HTM", "INDEX.HTM"},
      {"ebook://pages/PART/A%20B.HTM#x", "PART/A%20B.HTM#x"},  // the scheme decodes it itself
      // Folder mode: the file address is encoded, the argument a file name.
      {"file:///tmp/TMP12-345/PART/A%20B.HTM", "PART/A B.HTM"},
      {"file:///tmp/TMP1-2/%C3%A9T%C3%A9.HTM?q=%20#a%20b", "\xC3\xA9T\xC3\xA9.HTM?q=%20#a%20b"},
      {"file:///tmp/TMP1-2/A%00.HTM", ""},  // no file name holds a NUL
      // Not a page of the book.
      {"https://example.com/", ""},
      {"file:///tmp/TMP-/A.HTM", ""},
      {"file:///tmp/TMPX1-2/A.HTM", ""},
      {"", ""},
      // Taken as the toolkit's option or the hand-off: not carried over.
      {"ebook://pages/--gtk-module=/tmp/x.so", ""},
      {"file:///tmp/TMP1-2/-x.htm", ""},
      {"ebook://pages/deltemp", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPageOf(c.address), c.page) << c.address;
}

}  // namespace
}  // namespace ebook::tool
