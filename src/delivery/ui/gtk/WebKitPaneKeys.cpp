// The pane's part in the window's shortcuts: keys pressed in the page are
// offered to the window before the page sees them, the wheel with Ctrl held
// zooms instead of scrolling, and the zoom itself.

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/defs.h>

#include <algorithm>
#include <cmath>

#include "common/ui/UserMessages.h"
#include "delivery/ui/gtk/PaneKeys.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

namespace {

// A named key as PaneKey spells it, or 0.
int NamedKeyOf(guint keyval) {
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
    return WXK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return WXK_LEFT;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return WXK_RIGHT;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return WXK_HOME;
    case GDK_KEY_Escape:
      return WXK_ESCAPE;
    case GDK_KEY_KP_Add:
      return WXK_NUMPAD_ADD;
    case GDK_KEY_KP_Subtract:
      return WXK_NUMPAD_SUBTRACT;
    case GDK_KEY_KP_0:
      return WXK_NUMPAD0;
    default:
      return 0;
  }
}

// The key as PaneKey spells it when the panes offer it (IsOfferedKey, or a
// letter, digit or sign), else 0.
int KeyCodeOf(guint keyval) {
  if (const int named = NamedKeyOf(keyval)) return IsOfferedKey(named) ? named : 0;
  const guint32 character = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
  return character > 32 && character < 127 ? static_cast<int>(character) : 0;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer p) {
  if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
  auto* pane = static_cast<WebKitPane*>(p);
  switch (event->direction) {
    case GDK_SCROLL_UP:
      pane->OnZoomWheel(1);
      break;
    case GDK_SCROLL_DOWN:
      pane->OnZoomWheel(-1);
      break;
    case GDK_SCROLL_SMOOTH:
      pane->OnZoomWheel(-event->delta_y);
      break;
    default:
      break;
  }
  return TRUE;
}

}  // namespace

PaneKey PaneKeyOf(const GdkEventKey* event) {
  PaneKey key;
  key.code = KeyCodeOf(event->keyval);
  key.ctrl = (event->state & GDK_CONTROL_MASK) != 0;
  key.alt = (event->state & GDK_MOD1_MASK) != 0;
  key.shift = (event->state & GDK_SHIFT_MASK) != 0;
  return key;
}

void WebKitPane::ConnectShortcuts() {
  gtk_widget_add_events(GTK_WIDGET(view_), GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  g_signal_connect(view_, "scroll-event", G_CALLBACK(OnScroll), this);
}

bool WebKitPane::OfferKey(const PaneKey& key) {
  if (key.code == 0 || !events_.keyPressed) return false;
  bool taken = false;
  Guarded([&] { taken = events_.keyPressed(key); });
  return taken;
}

void WebKitPane::OnZoomWheel(double notches) {
  // Smooth wheels report fractions of a notch: whole notches zoom. A device
  // may report any amount: more than the zoom's steps means nothing more.
  if (!std::isfinite(notches)) return;
  wheelNotches_ = std::clamp(wheelNotches_ + notches, -20.0, 20.0);
  const double whole = std::trunc(wheelNotches_);
  if (whole == 0) return;
  wheelNotches_ -= whole;
  if (events_.zoomWheel) Guarded([&] { events_.zoomWheel(static_cast<int>(whole)); });
}

void WebKitPane::SetZoom(int percent) {
  zoom_ = percent;
  if (!view_) return;
  // The whole page grows, pictures and boxes with the text.
  webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(view_), FALSE);
  webkit_web_view_set_zoom_level(view_, percent / 100.0);
}

}  // namespace ebook
