/*
 * Checks which addresses IsOutsideLink hands to something other than the engine, using a table of
 * schemes, plain paths and malformed schemes.
 */
#include <gtest/gtest.h>

#include "TestPlatform.h"
#include "delivery/BookAddress.h"
#include "delivery/OutsideLinks.h"

namespace ebook {
namespace {

TEST(OutsideLinks, SchemesTheEngineCannotShowGoOutside) {
  // A colon alone makes no scheme: "1abc:x" starts with a digit, "a b:x" has a space, and in
  // "#DO#SHOW#x:y" the colon comes after a #.
  const struct {
    const char* address;
    bool outside;
  } cases[] = {
      {"mailto:keeper@example.org", true},
      {"MAILTO:x", true},
      {"news:comp.lang.c++", true},
      {"tel:+123", true},
      {"irc+ssl://host/chan", true},
      {"ms-help://x", true},
      {"http://example.org/", false},
      {"HTTPS://example.org/", false},
      {"file:///tmp/x.htm", false},
      {"ebook://pages/A.HTM", false},
      {"about:blank", false},
      {"data:text/html,x", false},
      {"blob:ebook://pages/1", false},
      {"javascript:void(0)", false},
      {"C:\\DOCS\\A.HTM", false},  // a drive letter, no scheme
      {"A.HTM", false},
      {"#DO#SHOW#x:y", false},
      {"1abc:x", false},
      {"a b:x", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOutsideLink(test::OnBookScheme(c.address, kBookScheme)), c.outside) << c.address;
  // SchemeOf lower-cases its result, so callers can compare it with lower-case names.
  EXPECT_EQ(SchemeOf("MailTo:x"), "mailto");
}

}  // namespace
}  // namespace ebook
