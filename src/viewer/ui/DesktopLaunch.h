#pragma once
// Starting the desktop's own handler for a target, each system in its way:
// the default browser for an address, the default application for a file.

#include <string>

namespace ebook {

// `target` is book text; its result is not examined (a target that cannot be
// opened passes silently).
void LaunchOnDesktop(const std::string& target, bool address);

}  // namespace ebook
