#include "common/ui/BookText.h"

#include <wx/strconv.h>

namespace ebook {

wxString ToWx(const std::string& text) {
  if (text.empty()) return wxString();
  wxString s = wxString::FromUTF8(text.data(), text.size());
  if (s.empty()) {
    static wxCSConv cp1252("windows-1252");
    s = wxString(text.data(),
                 cp1252.IsOk() ? static_cast<const wxMBConv&>(cp1252)
                               : static_cast<const wxMBConv&>(wxConvISO8859_1),
                 text.size());
    if (s.empty()) s = wxString(text.data(), wxConvISO8859_1, text.size());
  }
  return s;
}

std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace ebook
