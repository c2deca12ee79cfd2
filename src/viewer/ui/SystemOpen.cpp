#include "viewer/ui/SystemOpen.h"

#include <wx/utils.h>

#include "common/ui/BookText.h"
#include "navigation/LinkCommands.h"

namespace ebook {

namespace {

std::function<void(const std::string&, bool)>& Hook() {
  static std::function<void(const std::string&, bool)> hook;
  return hook;
}

}  // namespace

void OpenWithSystem(const std::string& target) {
  if (target.empty()) return;
  const bool address = HasScheme(target);
  if (Hook()) {
    Hook()(target, address);
    return;
  }
  // Neither result is examined: a target that cannot be opened passes silently.
  if (address)
    wxLaunchDefaultBrowser(ToWx(target));
  else
    wxLaunchDefaultApplication(ToWx(target));
}

void SetOpenHook(std::function<void(const std::string& target, bool asAddress)> hook) {
  Hook() = std::move(hook);
}

}  // namespace ebook
