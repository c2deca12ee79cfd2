#pragma once
// The content type the browser is told for an entry: from its name's
// extension, or from its bytes when the extension tells nothing.

#include <string_view>

namespace ebook {

// Case-insensitive on the extension of the name's last folder level; a
// "?query" or "#fragment" is ignored. HTML carries no charset, so the engine
// decodes it as windows-1252 (what books made on Western Windows expect)
// unless the page declares its own. Unknown: "application/octet-stream".
std::string_view MimeTypeForName(std::string_view name);

// The type for an entry's content: the name's when its extension is known,
// else one guessed from the first bytes (HTML, plain text, a picture), as
// the engine the books were made for guessed; "application/octet-stream"
// for bytes that look like none of these.
std::string_view MimeTypeForContent(std::string_view name, std::string_view bytes);

}  // namespace ebook
