#pragma once
// Handing a file or an address to the desktop: the logo's address and the
// pages' "OPEN#" targets. Addresses with a scheme go to the default browser,
// anything else is a file for its default application.

#include <functional>
#include <string>

namespace ebook {

void OpenWithSystem(const std::string& target);

// Tests take the hand-over: `hook` receives the target and whether it went to
// the browser. An empty function restores the real hand-over.
void SetOpenHook(std::function<void(const std::string& target, bool asAddress)> hook);

}  // namespace ebook
