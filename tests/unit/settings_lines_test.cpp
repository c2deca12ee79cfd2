// The settings as `ebook-tool settings` prints them: what the viewer's own
// reading reads, in its order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSwitches.h"
#include "settings/BookSettings.h"

namespace ebook {
namespace {

TEST(SettingsLines, EveryKeyReadInReadingOrderWithTheValueRead) {
  const std::string autoAdvance = test::Switches({{DataSwitch::AutoAdvance, '1'}});
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> expected;  // lines that must be there, in this order
    const char* absent;                 // a line's start that must not be, or ""
  } cases[] = {
      {"defaults",
       "",
       {"cSettings.DATA=", "cEve.width=640", "cEve.bookmark=0", "cInfo.title=ORVELA eBook",
        "search.1=Search current page:", "PFiles.UseTOCauto=0", "PFiles.UseTOC=0"},
       "cNav.interval="},
      {"values as read: trimmed, any letter case of keys, numbers and switches",
       "[cinfo]\r\nTITLE=  Notes  \r\n[cEve]\r\nwidth=12\r\nheight=12x\r\nbookmark=1\r\n"
       "[cTool]\r\nBL10=Index\r\n",
       {"cEve.width=12", "cEve.height=480", "cEve.bookmark=1", "cInfo.title=Notes",
        "cTool.BL10=Index"},
       ""},
      {"the interval only with auto-advance",
       "[cSettings]\r\nDATA=" + autoAdvance + "\r\n[cNav]\r\ninterval=7\r\n",
       {"cSettings.DATA=" + autoAdvance, "cSettings.home=", "cNav.interval=7", "cEve.start="},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = ReadSettingsLines(c.text);
    std::size_t from = 0;
    for (const std::string& line : c.expected) {
      std::size_t at = from;
      while (at < lines.size() && lines[at] != line) ++at;
      EXPECT_LT(at, lines.size()) << line;
      from = at;
    }
    if (*c.absent != '\0') {
      for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(c.absent)) << line;
    }
  }

  // The keys are those the viewer reads, in its order.
  const std::vector<std::string> lines =
      ReadSettingsLines("[cSettings]\r\nDATA=" + autoAdvance + "\r\n");
  const std::vector<SettingsKey> keys = BookSettingsKeys();
  ASSERT_EQ(lines.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with(keys[i].section + "." + keys[i].key + "=")) << lines[i];
}

}  // namespace
}  // namespace ebook
