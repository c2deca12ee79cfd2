#pragma once
// The reader's view of a book, kept per book beside its bookmark (same key,
// values "zoom", "window" and "sidepanel") so that the book reopens as it was
// left: the page zoom, the window's place and size, the side panel's width.
// Only a book whose bookmark setting is on keeps a view, and only one that
// also asks for it ([cEve] "keepwindow") keeps its window; the window comes
// back only while the settings that place it are those it was kept with
// ("windowsettings").
// Every value is a plain decimal text; a value that is missing or odd (not a
// number, out of range, damaged by hand) counts as absent and the book's own
// default applies.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

struct BookSettings;

inline constexpr char kZoomValueName[] = "zoom";
inline constexpr char kWindowValueName[] = "window";
inline constexpr char kSidePanelValueName[] = "sidepanel";
inline constexpr char kWindowSettingsValueName[] = "windowsettings";

// Zoom of the whole page (text and pictures), in percent.
inline constexpr int kDefaultZoom = 100;
inline constexpr std::array<int, 13> kZoomSteps = {50,  67,  75,  80,  90,  100, 110,
                                                   125, 150, 175, 200, 250, 300};

// The next step above / below `percent` (a value between steps goes to the
// nearest step in that direction); the largest / smallest step stays.
int ZoomIn(int percent);
int ZoomOut(int percent);
// A stored zoom: one of the steps, else the default.
int ZoomFromStored(std::string_view text);
std::string StoredZoom(int percent);

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Outer sizes kept within what a screen can show, and large enough to hold
// the toolbar's first buttons.
inline constexpr int kMinWindowSide = 100;
inline constexpr int kMaxWindowSide = 16384;

// "left,top,width,height"; nullopt for anything else, sizes outside
// [kMinWindowSide, kMaxWindowSide] or places further than kMaxWindowSide
// from the origin.
std::optional<ScreenRect> WindowFromStored(std::string_view text);
std::string StoredWindow(const ScreenRect& window);

// The side panel's width: from `minimum` to kMaxWindowSide, else nullopt.
std::optional<int> SidePanelWidthFromStored(std::string_view text, int minimum);

// The book's window settings a kept window depends on: width, height, frame
// and start state ("640,480,3,1"). A kept window whose stored text differs
// was kept for other settings and is dropped.
std::string WindowSettingsText(const BookSettings& settings);

// Whether the reader can reach `window` on one of `screens`: its top edge
// (where a caption is grabbed) shares a stretch of at least 48 pixels, or
// the window's whole width when narrower, with a screen, and at least 24
// pixels of its height lie on that screen.
bool ReachableOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens);

}  // namespace ebook
