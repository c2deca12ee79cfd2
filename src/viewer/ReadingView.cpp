#include "viewer/ReadingView.h"

#include <algorithm>
#include <charconv>

#include "settings/BookSettings.h"

namespace ebook {

std::string WindowSettingsText(const BookSettings& s) {
  return std::to_string(s.width) + "," + std::to_string(s.height) + "," +
         std::to_string(static_cast<int>(s.FrameKind())) + "," +
         std::to_string(static_cast<int>(s.WindowStartState()));
}

namespace {

// A whole decimal number, optionally negative, and nothing else.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and accepts no plus sign, so " 5" and "+5" fail; "12px" stops short
  // of `end`, and a number too large for int returns an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

int ZoomIn(int percent) {
  // The steps ascend, so the first larger one is the nearest: 105 gives 110. ZoomOut walks
  // backwards for the same reason and gives 100.
  for (const int step : kZoomSteps)
    if (step > percent) return step;
  return kZoomSteps.back();
}

int ZoomOut(int percent) {
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
    if (*it < percent) return *it;
  return kZoomSteps.front();
}

int ZoomFromStored(std::string_view text) {
  const std::optional<int> value = WholeNumber(text);
  if (value && std::find(kZoomSteps.begin(), kZoomSteps.end(), *value) != kZoomSteps.end())
    return *value;
  return kDefaultZoom;
}

std::string StoredZoom(int percent) { return std::to_string(percent); }

std::optional<ScreenRect> WindowFromStored(std::string_view text) {
  std::array<int, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t comma = text.find(',');
    // A comma must follow the first three parts and must not follow the fourth: "1,2,3" fails at
    // the third part, "1,2,3,4,5" at the fourth.
    if ((comma == std::string_view::npos) != (i + 1 == parts.size())) return std::nullopt;
    const std::optional<int> value = WholeNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    parts[i] = *value;
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  const ScreenRect rect{parts[0], parts[1], parts[2], parts[3]};
  const auto placeOk = [](int v) { return v >= -kMaxWindowSide && v <= kMaxWindowSide; };
  const auto sizeOk = [](int v) { return v >= kMinWindowSide && v <= kMaxWindowSide; };
  if (!placeOk(rect.left) || !placeOk(rect.top) || !sizeOk(rect.width) || !sizeOk(rect.height))
    return std::nullopt;
  return rect;
}

std::string StoredWindow(const ScreenRect& w) {
  return std::to_string(w.left) + "," + std::to_string(w.top) + "," + std::to_string(w.width) +
         "," + std::to_string(w.height);
}

std::optional<int> SidePanelWidthFromStored(std::string_view text, int minimum) {
  const std::optional<int> value = WholeNumber(text);
  if (!value || *value < minimum || *value > kMaxWindowSide) return std::nullopt;
  return value;
}

bool ReachableOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
  constexpr int kGripWidth = 48;
  constexpr int kGripHeight = 24;
  const int needWidth = std::min(kGripWidth, window.width);
  const int needHeight = std::min(kGripHeight, window.height);
  for (const ScreenRect& s : screens) {
    // 64-bit: stored places and sizes are bounded, screens are not.
    const long long left = std::max<long long>(window.left, s.left);
    // A window at left -60, 100 wide, on a screen starting at 0 has left 0 and right 40: 40 is
    // under the 48 needed, so it is out of reach. At left -50 it would have 50 and pass.
    const long long right =
        std::min<long long>(1LL * window.left + window.width, 1LL * s.left + s.width);
    const bool topOnScreen = window.top >= s.top && window.top < 1LL * s.top + s.height;
    const long long below =
        std::min<long long>(1LL * window.top + window.height, 1LL * s.top + s.height) - window.top;
    // One screen must meet all three conditions; 30 pixels on each of two screens do not add up.
    if (topOnScreen && right - left >= needWidth && below >= needHeight) return true;
  }
  return false;
}

}  // namespace ebook
