#pragma once
// Keeps a view's pages to the book's own files with the engine's content
// rules (delivery/ContentRules.h), compiled once when the view is set up.

#include <string>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace ebook {

// Replaces the content rules of `manager` with ones that block every file:
// address, or every one outside `pageFolder` (a path ending in "/") when it
// is not empty. False, with the rules left as they were and `problem` saying
// why, when the engine could not compile them.
bool ConfineFileLoads(WebKitUserContentManager* manager, const std::string& pageFolder,
                      std::string& problem);

}  // namespace ebook
