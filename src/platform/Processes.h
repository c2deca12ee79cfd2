#pragma once
// Other programs and the system's requests to end this one.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ebook {

// Starts `program` with `arguments` (UTF-8) without waiting for it; false when
// it could not be started.
bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// From now on `request` runs, on a thread of its own, each time the system
// asks the program to end (SIGTERM, SIGINT or SIGHUP; on Windows a console's
// close or Ctrl+C). It must only hand the request over to the GUI thread.
void OnEndRequest(std::function<void()> request);

}  // namespace ebook
