#pragma once
// Book texts are 8-bit: UTF-8 when they are valid UTF-8, else Windows-1252 as
// books made on Western Windows are. Both ways between them and wx strings.

#include <wx/string.h>

#include <string>

namespace ebook {

wxString ToWx(const std::string& text);
std::string FromWx(const wxString& text);

}  // namespace ebook
