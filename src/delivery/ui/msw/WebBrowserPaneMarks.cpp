// The WebBrowser pane's marks (the search's matches in the page shown) and
// the addresses it reports for page-folder files.
//
// The control's text ranges find the matches; the current one is selected
// and scrolled into view. Marking every match at once would need the
// engine's highlight services, which differ between its versions.

// clang-format off
#include "delivery/ui/msw/WebBrowserPane.h"
#include <exdisp.h>
#include <mshtml.h>
// clang-format on

#include <cctype>

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

// A text range over the body of the document `browser` shows; null before
// the first document.
IHTMLTxtRange* BodyRange(IWebBrowser2* browser) {
  IDispatch* dispatch = nullptr;
  if (!browser || FAILED(browser->get_Document(&dispatch)) || !dispatch) return nullptr;
  IHTMLDocument2* document = nullptr;
  dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  dispatch->Release();
  if (!document) return nullptr;
  IHTMLElement* element = nullptr;
  document->get_body(&element);
  document->Release();
  if (!element) return nullptr;
  IHTMLBodyElement* body = nullptr;
  element->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&body));
  element->Release();
  if (!body) return nullptr;
  IHTMLTxtRange* range = nullptr;
  body->createTextRange(&range);
  body->Release();
  return range;
}

// Moves `range` onto the next match of `text` after its start; false when
// there is none.
bool FindNext(IHTMLTxtRange* range, BSTR text) {
  VARIANT_BOOL found = VARIANT_FALSE;
  return SUCCEEDED(range->findText(text, 0x3fffffff, 0, &found)) && found != VARIANT_FALSE;
}

void ClearSelection(IWebBrowser2* browser) {
  IDispatch* dispatch = nullptr;
  if (!browser || FAILED(browser->get_Document(&dispatch)) || !dispatch) return;
  IHTMLDocument2* document = nullptr;
  dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  dispatch->Release();
  if (!document) return;
  IHTMLSelectionObject* selection = nullptr;
  if (SUCCEEDED(document->get_selection(&selection)) && selection) {
    selection->empty();
    selection->Release();
  }
  document->Release();
}

}  // namespace

void WebBrowserPane::MarkText(const std::string& text, std::function<void(int matches)> counted) {
  markedText_ = text;
  markIndex_ = 0;
  markCount_ = 0;
  ClearSelection(browser_);
  if (!text.empty()) {
    if (IHTMLTxtRange* range = BodyRange(browser_)) {
      BSTR wide = SysAllocString(WideFromUtf8(text).c_str());
      while (FindNext(range, wide)) {
        ++markCount_;
        range->collapse(VARIANT_FALSE);
      }
      SysFreeString(wide);
      range->Release();
    }
  }
  if (counted) counted(markCount_);
  if (markCount_ > 0) SelectMark(0);
}

void WebBrowserPane::NextMark() { SelectMark(1); }

void WebBrowserPane::PreviousMark() { SelectMark(-1); }

void WebBrowserPane::SelectMark(int step) {
  if (markCount_ == 0) return;
  markIndex_ = ((markIndex_ + step) % markCount_ + markCount_) % markCount_;
  IHTMLTxtRange* range = BodyRange(browser_);
  if (!range) return;
  BSTR wide = SysAllocString(WideFromUtf8(markedText_).c_str());
  bool found = false;
  for (int i = 0; i <= markIndex_; ++i) {
    if (i > 0) range->collapse(VARIANT_FALSE);
    found = FindNext(range, wide);
    if (!found) break;
  }
  if (found) {
    range->select();
    range->scrollIntoView(VARIANT_TRUE);
  }
  SysFreeString(wide);
  range->Release();
}

std::string PaneAddressOf(const std::string& address) {
  // A page-folder path ("C:/.../page.htm") as the control reports it: a file
  // address with spaces escaped; a "?query" or "#fragment" kept as such.
  const bool drivePath = address.size() > 2 &&
                         std::isalpha(static_cast<unsigned char>(address[0])) &&
                         address[1] == ':' && (address[2] == '/' || address[2] == '\\');
  if (!drivePath) return address;
  std::string out = "file:///";
  const auto cut = address.find_first_of("?#");
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (i < cut && c == ' ') {
      out += "%20";
    } else if (i < cut && c == '\\') {
      out += '/';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ebook
