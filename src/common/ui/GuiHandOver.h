#pragma once
// Work handed from any thread to the GUI thread, which runs it only while the
// hand-over still lives: its owner (a window, a job of a window) holds it, and
// calls still queued when the owner goes are dropped, not run on a dead
// object.

#include <wx/app.h>

#include <functional>
#include <memory>

namespace ebook {

class GuiHandOver {
 public:
  GuiHandOver() = default;
  GuiHandOver(const GuiHandOver&) = delete;
  GuiHandOver& operator=(const GuiHandOver&) = delete;

  // From any thread, while the owner lives: `work` runs later on the GUI
  // thread, if this hand-over is still alive by then.
  void Post(std::function<void()> work) const {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([alive = std::weak_ptr<const char>(alive_), work = std::move(work)] {
      if (alive.lock()) work();
    });
  }

 private:
  // Gone with the hand-over; queued calls see that it has gone.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace ebook
