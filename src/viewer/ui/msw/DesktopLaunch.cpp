/*
 * Opens addresses in the default browser and everything else in its default application, through
 * wx's launchers.
 */
#include "viewer/ui/DesktopLaunch.h"

#include <wx/utils.h>

#include "common/ui/BookText.h"

namespace ebook {

void LaunchOnDesktop(const std::string& target, bool address) {
  if (address)
    wxLaunchDefaultBrowser(ToWx(target));
  else
    wxLaunchDefaultApplication(ToWx(target));
}

}  // namespace ebook
