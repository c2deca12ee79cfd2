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
  // At most every part once round; a part that takes no keyboard is passed.
  for (int step = 0; step < 3; ++step) {
    part = (part + (forward ? 1 : 2)) % 3;
    switch (part) {
      case kToolbar:
        if (toolbar_->FocusFirst()) return;
        break;
      case kSidePanel:
        if (sidePanel_->IsShown()) {
          sidePanel_->FocusShownPage();
          return;
        }
        break;
      default:
        pane_->FocusPage();
        return;
    }
  }
}

}  // namespace ebook
