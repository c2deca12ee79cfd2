// The reader's view of the book, kept beside its bookmark: the zoom, the
// window's place and size and the side panel's width come back at the next
// opening (see viewer/ReadingView.h), in a book whose bookmark setting is on
// (otherwise nothing is read or written); the window only in a book that
// asks for it with "keepwindow". The book's settings keep the last word on
// the frame: a borderless window keeps the book's place and size, a frame
// without a sizing border keeps the book's size, and a window kept under
// other width, height, frame or start settings is dropped.

#include <wx/display.h>
#include <wx/splitter.h>

#include <string>
#include <vector>

#include "navigation/BookmarkStore.h"
#include "viewer/ReadingView.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"

namespace ebook {

namespace {

std::vector<ScreenRect> Screens() {
  std::vector<ScreenRect> screens;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxRect r = wxDisplay(i).GetGeometry();
    screens.push_back({r.x, r.y, r.width, r.height});
  }
  return screens;
}

bool Sizeable(BookSettings::Frame frame) {
  using Frame = BookSettings::Frame;
  return frame == Frame::Default || frame == Frame::Sizeable || frame == Frame::SizeableToolWindow;
}

}  // namespace

void MainWindow::RestoreReadingView() {
  if (!settings_.bookmark) return;
  const auto stored = [&](const char* name) {
    return bookmarks_.ReadValue(settings_.title, settings_.number, name);
  };
  SetZoom(ZoomFromStored(stored(kZoomValueName)));
  if (const auto width =
          SidePanelWidthFromStored(stored(kSidePanelValueName), splitter_->GetMinimumPaneSize()))
    sidePanel_->SetWidth(*width);

  const BookSettings::Frame frame = settings_.FrameKind();
  if (frame == BookSettings::Frame::Borderless || !settings_.keepWindow) return;
  if (stored(kWindowSettingsValueName) != WindowSettingsText(settings_)) return;
  const std::optional<ScreenRect> window = WindowFromStored(stored(kWindowValueName));
  if (!window) return;
  ScreenRect wanted = *window;
  if (!Sizeable(frame)) {
    wanted.width = GetSize().x;
    wanted.height = GetSize().y;
  }
  // A place no screen shows any more (a screen unplugged since) would hide
  // the book: the book's own place then.
  if (!ReachableOnScreens(wanted, Screens())) return;
  SetSize(wanted.left, wanted.top, wanted.width, wanted.height, wxSIZE_ALLOW_MINUS_ONE);
}

void MainWindow::SaveReadingView() {
  // Without readable settings the book has no key of its own.
  if (settingsError_ || !settings_.bookmark) return;
  StoreValues values{{kZoomValueName, StoredZoom(zoom_)},
                     {kSidePanelValueName, std::to_string(sidePanel_->width())}};
  // A minimised or maximised window keeps the place it had before.
  if (settings_.keepWindow && settings_.FrameKind() != BookSettings::Frame::Borderless &&
      !IsIconized() && !IsMaximized() && !IsFullScreen()) {
    const wxRect r = GetRect();
    values.emplace_back(kWindowValueName, StoredWindow({r.x, r.y, r.width, r.height}));
    values.emplace_back(kWindowSettingsValueName, WindowSettingsText(settings_));
  }
  // The view is a convenience: a store that cannot keep it is no reason for
  // a box at closing (the bookmark's own save reports).
  bookmarks_.WriteValues(settings_.title, settings_.number, values);
}

}  // namespace ebook
