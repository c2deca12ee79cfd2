// Moving the keyboard between the window's parts with F6, as browsers do:
// the toolbar, the side panel while it is shown, and the page.

#include "delivery/ui/PagePane.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

namespace {

bool Holds(wxWindow& part, const wxWindow* focus) {
  return focus && (focus == &part || part.IsDescendant(const_cast<wxWindow*>(focus)));
}

}  // namespace

void MainWindow::MoveFocusArea(bool forward) {
  enum Part { kToolbar, kSidePanel, kPage };
  const wxWindow* focus = wxWindow::FindFocus();
  // Focus anywhere else (the page's engine, nothing) counts as the page.
  int part = kPage;
  if (Holds(*toolbar_, focus))
    part = kToolbar;
  else if (Holds(*sidePanel_, focus))
    part = kSidePanel;
  // The focus did not move at the last F6 (a page not yet shown takes no
  // keyboard): go on from the part it was sent to, not round and back.
  if (focusPart_ >= 0 && focus == focusLeft_) part = focusPart_;
  focusLeft_ = focus;
  // At most every part once round; a part that takes no keyboard is passed.
  for (int step = 0; step < 3; ++step) {
    part = (part + (forward ? 1 : 2)) % 3;
    switch (part) {
      case kToolbar:
        if (!toolbar_->FocusFirst()) continue;
        break;
      case kSidePanel:
        if (!sidePanel_->IsShown()) continue;
        sidePanel_->FocusShownPage();
        break;
      default:
        pane_->FocusPage();
        break;
    }
    focusPart_ = part;
    return;
  }
}

}  // namespace ebook
