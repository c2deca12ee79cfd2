/*
 * Sorts a target by its scheme, then gives it to the installed hook if one is set and to the
 * desktop otherwise.
 */
#include "viewer/ui/SystemOpen.h"

#include "navigation/LinkCommands.h"
#include "viewer/ui/DesktopLaunch.h"

namespace ebook {

namespace {

// Function-local, so it exists by the first call from either function.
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
  LaunchOnDesktop(target, address);
}

void SetOpenHook(std::function<void(const std::string& target, bool asAddress)> hook) {
  Hook() = std::move(hook);
}

}  // namespace ebook
