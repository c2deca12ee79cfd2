/*
 * Checks the conversions behind a reading window's zoom, placement and side panel, on plain
 * numbers, text and rectangles with no real window. Stored settings are text that may hold
 * anything, so malformed values are fed in along with good ones. Text that is refused gives the
 * default for zoom, but an empty optional for the window and the panel width. What StoredZoom and
 * StoredWindow write must read back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/ReadingView.h"

namespace ebook {
namespace {

// The starting value need not be a step itself: 105 goes up to 110 and down to 100. Outside the
// range both directions lead to the nearest bound, so 40 gives 50 and 400 gives 300 either way.
TEST(ReadingView, ZoomStepsStopAtTheirBounds) {
  const struct {
    int from, in, out;
  } cases[] = {
      {100, 110, 90}, {50, 67, 50},    {300, 300, 250}, {67, 75, 50},
      {40, 50, 50},   {400, 300, 300}, {105, 110, 100}, {0, 50, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomIn(c.from), c.in) << c.from;
    EXPECT_EQ(ZoomOut(c.from), c.out) << c.from;
  }
  // From the default, every step is reached in order, both ways.
  int zoom = kDefaultZoom;
  while (zoom != kZoomSteps.back()) {
    const int next = ZoomIn(zoom);
    // Stops the test if a step fails to rise; otherwise the loop would never end.
    ASSERT_GT(next, zoom);
    zoom = next;
  }
  while (zoom != kZoomSteps.front()) zoom = ZoomOut(zoom);
  EXPECT_EQ(zoom, 50);
}

// The whole text must spell one of the steps. 133 lies within the bounds but is no step, so it is
// not rounded to a neighbour.
TEST(ReadingView, StoredZoomOddValuesFallBackToTheDefault) {
  const struct {
    const char* text;
    int zoom;
  } cases[] = {
      {"150", 150},
      {"50", 50},
      {"300", 300},
      {"", 100},
      {"abc", 100},
      {"133", 100},
      {"49", 100},
      {"301", 100},
      {"-100", 100},
      {" 150", 100},
      {"150%", 100},
      {"1.5", 100},
      {"99999999999999999999", 100},
      {"0x96", 100},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoomFromStored(c.text), c.zoom) << c.text;
  for (const int step : kZoomSteps) EXPECT_EQ(ZoomFromStored(StoredZoom(step)), step);
}

TEST(ReadingView, StoredWindowReadsFourNumbersOnly) {
  const struct {
    const char* text;
    std::optional<ScreenRect> rect;
  } cases[] = {
      {"10,20,640,480", ScreenRect{10, 20, 640, 480}},
      {"-1280,0,800,600", ScreenRect{-1280, 0, 800, 600}},
      {"10,20,640", std::nullopt},
      {"10,20,640,480,5", std::nullopt},
      {"10,20,640,", std::nullopt},
      {"10;20;640;480", std::nullopt},
      {"10,20,99,480", std::nullopt},  // too small to hold anything
      {"10,20,640,20000", std::nullopt},
      {"99999,20,640,480", std::nullopt},
      {"a,b,c,d", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowFromStored(c.text), c.rect) << c.text;
  const ScreenRect r{-5, 7, 700, 500};
  EXPECT_EQ(WindowFromStored(StoredWindow(r)), r);
}

// The second argument is the minimum, and it is inclusive: 163 passes and 162 does not. An
// absurdly large width is refused too.
TEST(ReadingView, SidePanelWidthKeepsItsMinimum) {
  EXPECT_EQ(SidePanelWidthFromStored("300", 163), 300);
  EXPECT_EQ(SidePanelWidthFromStored("163", 163), 163);
  EXPECT_EQ(SidePanelWidthFromStored("162", 163), std::nullopt);
  EXPECT_EQ(SidePanelWidthFromStored("x", 163), std::nullopt);
  EXPECT_EQ(SidePanelWidthFromStored("99999", 163), std::nullopt);
}

// Merely overlapping a screen is not enough. At left -620 a 640 wide window shows 20 columns and
// fails, while at -500 it shows 140 and passes. The top edge counts as well: at 750 on a screen
// 768 high just 18 rows remain, which is too few.
TEST(ReadingView, WindowsOffEveryScreenAreNotReachable) {
  const std::vector<ScreenRect> one = {{0, 0, 1024, 768}};
  const std::vector<ScreenRect> two = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
  const struct {
    const char* what;
    ScreenRect window;
    bool onOne, onTwo;
  } cases[] = {
      {"inside", {100, 100, 640, 480}, true, true},
      {"far away", {-5000, -5000, 640, 480}, false, false},
      {"on the second screen", {1500, 100, 640, 480}, false, true},
      {"caption above the screen", {100, -30, 640, 480}, false, false},
      {"only a sliver at the left", {-620, 100, 640, 480}, false, false},
      {"enough at the left", {-500, 100, 640, 480}, true, true},
      {"hanging below the bottom", {100, 750, 640, 480}, false, false},
      {"across both screens", {900, 800, 640, 480}, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReachableOnScreens(c.window, one), c.onOne) << c.what;
    EXPECT_EQ(ReachableOnScreens(c.window, two), c.onTwo) << c.what;
  }
  EXPECT_FALSE(ReachableOnScreens({0, 0, 640, 480}, {}));
}

}  // namespace
}  // namespace ebook
