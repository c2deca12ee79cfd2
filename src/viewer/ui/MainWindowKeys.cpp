// The main window's keyboard shortcuts (see Shortcuts.h) and zoom. Keys in
// the page come from the pane, after the book's input filter: a key it
// swallows reaches no shortcut. Keys elsewhere in the window (the trees, the
// search field, the toolbar) come through the window's key hook.

#include <wx/textctrl.h>

#include <algorithm>

#include "common/ui/UserMessages.h"
#include "delivery/ui/PagePane.h"
#include "navigation/ui/ContentsPanel.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ReadingView.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

void MainWindow::AddShortcutEvents(PagePane::Events& events) {
  events.keyPressed = [this](const PaneKey& key) { return OnShortcutKey(key); };
  events.zoomWheel = [this](int notches) { OnZoomWheel(notches); };
}

void MainWindow::OnCharHook(wxKeyEvent& event) {
  PaneKey key;
  key.code = event.GetKeyCode();
  key.ctrl = event.ControlDown();
  key.alt = event.AltDown();
  key.shift = event.ShiftDown();
  const bool plainEscape = key.code == WXK_ESCAPE && !key.ctrl && !key.alt && !key.shift;
  // Escape in the contents filter clears it, and does nothing else then.
  if (plainEscape && sidePanel_->contentsShown() && sidePanel_->contents().ClearFilterOnEscape())
    return;
  // Escape leaves the search field for the page, as it leaves the find
  // dialog's field (and still stops what runs).
  if (key.code == WXK_ESCAPE && !key.ctrl && !key.alt && !key.shift && sidePanel_->searchShown() &&
      wxWindow::FindFocus() == &sidePanel_->search().queryField()) {
    OnShortcutKey(key);
    pane_->FocusPage();
    return;
  }
  if (!OnShortcutKey(key)) event.Skip();
}

bool MainWindow::OnShortcutKey(const PaneKey& key) {
  const ShortcutRow* row = ShortcutRowFor(key);
  if (row == nullptr || !ShortcutOn(*row)) return false;
  // Escape is the page's own unless there is something to stop.
  if (row->rule == ShortcutRule::kTakenWhileBusy && pane_->state() != PaneState::kLoading &&
      !autoAdvance_.IsRunning())
    return false;
  CallAfter([this, row] { Guarded([&] { RunShortcut(*row, keyBridge_); }); });
  return true;
}

bool MainWindow::ShortcutOn(const ShortcutRow& row) const {
  if (!row.button) return true;
  // The key of a button the book hides (or whose toolbar it hides) is off.
  const ToolbarLayout& layout = toolbar_->layout();
  return !layout.hidden && toolbar_->IsEnabled() &&
         layout.buttons[ToolbarButtonIndex(*row.button)].shown;
}

// The history of pages shown, as in a web browser, whatever the book's own
// Back and Next do (walk the contents, restart the slide show).
void MainWindow::KeyBridge::HistoryBack() {
  if (window.historyBack_) window.pane_->GoBack();
}
void MainWindow::KeyBridge::HistoryForward() {
  if (window.historyForward_) window.pane_->GoForward();
}
void MainWindow::KeyBridge::FindInPage() { window.pane_->FindInPage(); }
void MainWindow::KeyBridge::FindNext() { window.pane_->FindAgain(true); }
void MainWindow::KeyBridge::FindPrevious() { window.pane_->FindAgain(false); }
void MainWindow::KeyBridge::ZoomIn() { window.SetZoom(ebook::ZoomIn(window.zoom_)); }
void MainWindow::KeyBridge::ZoomOut() { window.SetZoom(ebook::ZoomOut(window.zoom_)); }
void MainWindow::KeyBridge::ZoomReset() { window.SetZoom(kDefaultZoom); }

void MainWindow::OnZoomWheel(int notches) {
  int zoom = zoom_;
  for (; notches > 0; --notches) zoom = ZoomIn(zoom);
  for (; notches < 0; ++notches) zoom = ZoomOut(zoom);
  SetZoom(zoom);
}

void MainWindow::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
  if (pane_) pane_->SetZoom(zoom_);
}

}  // namespace ebook
