#pragma once
// Which input the page pane swallows when the book's settings turn the input
// filter on: right-button presses (single, double and triple), context-menu
// requests (whether from the mouse, the Menu key or Shift+F10) and key presses
// made while Ctrl is held. Everything else passes: right-button releases, the
// left and middle buttons, the wheel, Alt combinations and plain keys. Input
// outside the page is never looked at; the pane only asks about its own.

namespace ebook {

enum class PaneInputKind {
  kButtonPress,  // any press: single, double or triple
  kButtonRelease,
  kKeyPress,
  kKeyRelease,
  kContextMenu,
  kScroll,
};

struct PaneInput {
  PaneInputKind kind = PaneInputKind::kButtonPress;
  int button = 0;         // 1 left, 2 middle, 3 right (button events only)
  bool ctrlHeld = false;  // Ctrl down, or the key pressed is a Ctrl key itself
  bool altHeld = false;
};

class InputFilter {
 public:
  explicit InputFilter(bool on = false) : on_(on) {}
  void SetOn(bool on) { on_ = on; }
  bool on() const { return on_; }

  // True when the input must not reach the page.
  bool Swallows(const PaneInput& input) const;

 private:
  bool on_;
};

}  // namespace ebook
