#pragma once
// One main window over a book built in memory, for a test.

#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GuiSupport.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/gtk/WebKitPane.h"
#include "navigation/ui/ContentsPanel.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook::gui {

class Viewer {
 public:
  explicit Viewer(BookImage image, std::string argument = "", BookmarkStore* store = nullptr)
      : image_(std::make_unique<BookImage>(std::move(image))), store_(store ? store : &memory_) {
    window_ = new MainWindow(*image_, *store_, std::move(argument));
    window_->ShowInStartState();
    loads_ = std::make_unique<LoadRecorder>(webkit());
  }
  ~Viewer() {
    loads_.reset();
    if (window_) delete window_.get();
  }

  MainWindow& w() { return *window_; }
  MainWindow* get() { return window_.get(); }
  PagePane& pane() { return window_->pane(); }
  // The Linux pane behind the window's, for what only its engine can tell.
  WebKitPane& webkit() { return dynamic_cast<WebKitPane&>(pane()); }
  WebKitWebView* view() { return webkit().view(); }
  MemoryBookmarkStore& memoryStore() { return memory_; }

  // The pane's `loaded` events so far.
  int loads() const { return loads_->count(); }
  // The address the latest of them reported.
  const std::string& lastLoaded() const { return loads_->last(); }
  // Waits until `count` top-level documents have completed.
  bool WaitDocuments(int count = 1) {
    return RunUntil([&] { return window_ && loads() >= count; });
  }
  // Waits until the pane has loaded `address` (compared whole): only a
  // completed document counts, not a load asked for.
  bool WaitAddress(const std::string& address) {
    return RunUntil([&] {
      return window_ && pane().address() == address && loads_->last() == address &&
             pane().state() != PaneState::kLoading;
    });
  }
  // Closes the window as the reader would and waits until it is gone.
  bool CloseAndWait() {
    window_->Close();
    return RunUntil([&] { return !window_; });
  }

 private:
  std::unique_ptr<BookImage> image_;
  MemoryBookmarkStore memory_;
  BookmarkStore* store_;
  wxWeakRef<MainWindow> window_;
  std::unique_ptr<LoadRecorder> loads_;
};

// A click of the reader's inside the page (on its empty lower part): a
// gesture for the frame there, and for a dialog the page asks for. Waits
// until the pane has seen it.
inline bool ClickInPage(Viewer& v) {
  wxWindow* page = v.pane().window();
  const wxPoint at =
      page->ClientToScreen(wxPoint(page->GetClientSize().x / 2, page->GetClientSize().y - 10));
  const std::string command = "xdotool mousemove " + std::to_string(at.x) + " " +
                              std::to_string(at.y) + " click 1 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  RunUntil([] { return false; }, 300);
  return true;
}

// The caption selected in the window's tree; it must be the model's.
inline std::string Selected(MainWindow& w) {
  const ContentsNode* node = w.contents().tree().Selected();
  const wxTreeItemId item = w.sidePanel().contents().tree().GetSelection();
  const std::string control =
      item.IsOk() ? w.sidePanel().contents().tree().GetItemText(item).ToStdString() : "";
  EXPECT_EQ(control, node ? std::string(node->caption()) : "") << "the tree control lags its model";
  return control;
}

}  // namespace ebook::gui
