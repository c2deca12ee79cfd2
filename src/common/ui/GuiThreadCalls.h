#pragma once
// Calls posted from any thread to the GUI thread, which runs them only while
// this object still lives: its owner (a window, a job of a window) holds it,
// and calls still queued when the owner goes are dropped, not run on a dead
// object.

#include <wx/app.h>

#include <functional>
#include <memory>

namespace ebook {

class GuiThreadCalls {
 public:
  GuiThreadCalls() = default;
  GuiThreadCalls(const GuiThreadCalls&) = delete;
  GuiThreadCalls& operator=(const GuiThreadCalls&) = delete;

  // From any thread, while the owner lives: `work` runs later on the GUI
  // thread, if this object is still alive by then.
  void Post(std::function<void()> work) const {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([alive = std::weak_ptr<const char>(alive_), work = std::move(work)] {
      if (alive.lock()) work();
    });
  }

 private:
  // Gone with this object; queued calls see that it has gone.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace ebook
