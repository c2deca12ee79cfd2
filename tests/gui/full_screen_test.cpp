// Full screen: F11 and the command link "FULL#" show the page alone and
// bring back the window as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Viewer.h"

namespace ebook::gui {
namespace {

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

BookImage Book() {
  return MakeBook(SettingsText(Switches(test::AllButtons()), "A.HTM",
                               "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
                  {{"A.HTM", "<title>A</title><p>page</p>"}, {"XTOC.ORVC", std::string()}});
}

TEST(FullScreen, KeyAndCommandLinkShowThePageAloneAndBack) {
  Viewer v(Book());
  ASSERT_TRUE(v.WaitAddress("ebook://pages/A.HTM"));
  MainWindow& w = v.w();
  ASSERT_TRUE(w.sidePanel().contentsShown());
  ASSERT_TRUE(w.toolbar().IsShown());

  Xdo("key F11");
  ASSERT_TRUE(RunUntil([&] { return w.IsFullScreen(); }, 3000));
  EXPECT_FALSE(w.toolbar().IsShown());
  EXPECT_FALSE(w.sidePanel().IsShown());
  EXPECT_TRUE(w.pane().window()->IsShown());
  if (const char* shot = std::getenv("EBOOK_FULL_SCREEN_SHOT")) {
    RunUntil([] { return false; }, 500);
    std::system((std::string("import -window root ") + shot).c_str());
  }

  // The command link brings the window back as it was.
  w.pane().Navigate("ebook://pages/A.HTM#DO#FULL#");
  ASSERT_TRUE(RunUntil([&] { return !w.IsFullScreen(); }, 3000));
  EXPECT_TRUE(w.toolbar().IsShown());
  EXPECT_TRUE(w.sidePanel().contentsShown());
  EXPECT_EQ(v.pane().address(), "ebook://pages/A.HTM");  // the page stays
}

}  // namespace
}  // namespace ebook::gui
