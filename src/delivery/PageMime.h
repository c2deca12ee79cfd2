#pragma once
// The content type the browser is told for an entry, from its name's extension.

#include <string_view>

namespace ebook {

// Case-insensitive on the extension of the name's last folder level; a
// "?query" or "#fragment" is ignored. HTML carries no charset, so the engine
// decodes it as windows-1252 (what books made on Western Windows expect)
// unless the page declares its own. Unknown: "application/octet-stream".
std::string_view MimeTypeForName(std::string_view name);

}  // namespace ebook
