/*
 * Runs one table of mouse and key inputs through two InputFilter objects, one switched on and one
 * off. The table gives the expected answer for the filter that is on; the one that is off must let
 * the same inputs through.
 */
#include <gtest/gtest.h>

#include "delivery/InputFilter.h"

namespace ebook {
namespace {

using K = PaneInputKind;

struct Case {
  const char* what;
  PaneInput input;
  bool swallowedWhenOn;
};

// Each input lists kind, button, Ctrl and Alt, so {kKeyPress, 0, true, true} is Ctrl+Alt+key. Ctrl
// matters for key presses only: a left press with Ctrl still passes.
const Case kCases[] = {
    {"right press", {K::kButtonPress, 3, false, false}, true},
    {"right press with Ctrl", {K::kButtonPress, 3, true, false}, true},
    {"right release", {K::kButtonRelease, 3, false, false}, false},
    {"left press", {K::kButtonPress, 1, false, false}, false},
    {"left press with Ctrl", {K::kButtonPress, 1, true, false}, false},
    {"middle press", {K::kButtonPress, 2, false, false}, false},
    {"wheel", {K::kScroll, 0, false, false}, false},
    {"context menu", {K::kContextMenu, 0, false, false}, true},
    {"Ctrl+key", {K::kKeyPress, 0, true, false}, true},
    {"Ctrl+Alt+key", {K::kKeyPress, 0, true, true}, true},
    {"Alt+key", {K::kKeyPress, 0, false, true}, false},
    {"plain key", {K::kKeyPress, 0, false, false}, false},
    {"key release with Ctrl", {K::kKeyRelease, 0, true, false}, false},
};

TEST(InputFilterTest, SwallowsOnlyTheFilteredInputWhenOn) {
  const InputFilter on(true);
  const InputFilter off(false);
  for (const auto& c : kCases) {
    EXPECT_EQ(on.Swallows(c.input), c.swallowedWhenOn) << c.what;
    EXPECT_FALSE(off.Swallows(c.input)) << c.what;
  }
}

}  // namespace
}  // namespace ebook
