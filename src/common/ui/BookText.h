#pragma once
// The one codec between book text and the toolkit. Book texts are 8-bit:
// UTF-8 when they are valid UTF-8, else windows-1252 as books made on Western
// Windows are (bytes windows-1252 leaves undefined make the whole text read as
// Latin-1, so that no text comes out empty). Every 8-bit text from a book that
// reaches wx, GTK or WebKit goes through ToWx or BookTextToUtf8.

#include <wx/string.h>

#include <string>

namespace ebook {

wxString ToWx(const std::string& text);
// UTF-8, for texts that go back into the program (addresses, captions read
// from controls).
std::string FromWx(const wxString& text);
// Book text as UTF-8, for GTK and WebKit (the same rule as ToWx).
std::string BookTextToUtf8(const std::string& text);
// What the reader typed as the bytes of a book's pages: windows-1252 where it
// can be written so, else UTF-8.
std::string ToBookBytes(const wxString& text);

}  // namespace ebook
