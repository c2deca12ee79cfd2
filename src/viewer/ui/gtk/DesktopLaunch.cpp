// Not wx's launchers: they start xdg-open through wxExecute, whose SIGCHLD
// handler writes to wx's wake-up pipe from whichever thread the signal lands
// on, so two hand-overs ending at once wrote to it twice and tripped wx's own
// check (an assertion box, or the process trapped). GLib starts the opener
// through a child that exits at once: nothing is left to reap and no signal
// handler of wx's is installed.

#include "viewer/ui/DesktopLaunch.h"

#include <gtk/gtk.h>

#include "common/ui/BookText.h"

namespace ebook {

void LaunchOnDesktop(const std::string& target, bool address) {
  const std::string text = BookTextToUtf8(target);
  if (address && gtk_show_uri_on_window(nullptr, text.c_str(), GDK_CURRENT_TIME, nullptr)) return;
  gchar program[] = "xdg-open";
  gchar* argv[] = {program, const_cast<gchar*>(text.c_str()), nullptr};
  g_spawn_async(nullptr, argv, nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                nullptr, nullptr, nullptr, nullptr);
}

}  // namespace ebook
