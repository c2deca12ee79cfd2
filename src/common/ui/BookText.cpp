/*
 * Converts 8-bit text to wxString and back. ToWx tries UTF-8, then windows-1252, then ISO 8859-1;
 * in the other direction FromWx gives UTF-8, and ToBookBytes falls back on it when windows-1252
 * yields nothing.
 */
#include "common/ui/BookText.h"

#include <wx/strconv.h>

namespace ebook {

namespace {

const wxMBConv& Windows1252() {
  static wxCSConv conv("windows-1252");
  return conv.IsOk() ? static_cast<const wxMBConv&>(conv)
                     : static_cast<const wxMBConv&>(wxConvISO8859_1);
}

}  // namespace

wxString ToWx(const std::string& text) {
  if (text.empty()) return wxString();
  wxString s = wxString::FromUTF8(text.data(), text.size());
  // An empty result from non-empty input means that the conversion failed, which is what starts
  // the next attempt.
  if (s.empty()) {
    s = wxString(text.data(), Windows1252(), text.size());
    if (s.empty()) s = wxString(text.data(), wxConvISO8859_1, text.size());
  }
  return s;
}

std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

std::string BookTextToUtf8(const std::string& text) { return FromWx(ToWx(text)); }

std::string ToBookBytes(const wxString& text) {
  if (text.empty()) return {};
  // A text that windows-1252 cannot hold converts to nothing.
  const wxScopedCharBuffer ansi = text.mb_str(Windows1252());
  if (ansi.length() > 0) return std::string(ansi.data(), ansi.length());
  return FromWx(text);
}

}  // namespace ebook
