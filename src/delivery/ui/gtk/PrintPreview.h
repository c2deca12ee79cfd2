#pragma once
// The print preview: the page as it will print, rendered to a PDF, shown in a
// window of its own (the engine's PDF viewer in a second web view). Its Print
// button opens the print dialog for the page; nothing prints without it.

#include <wx/frame.h>

#include <string>

#include "settings/ViewerTexts.h"

class wxButton;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkPrintSettings GtkPrintSettings;

namespace ebook {

class PrintPreview : public wxFrame {
 public:
  // Takes over `pdfPath` (deleted with the window) and keeps `source`, the
  // page's web view, alive while the window exists.
  // `texts` gives the window's caption and buttons.
  PrintPreview(wxWindow* parent, WebKitWebView* source, const std::string& pdfPath,
               const ViewerTexts& texts);
  ~PrintPreview() override;

  // Opens the print dialog for the source page; returns once it is closed.
  void PrintWithDialog();

  const std::string& pdfPath() const { return pdfPath_; }
  WebKitWebView* pdfView() const { return pdfView_; }
  wxButton* printButton() const { return printButton_; }
  wxButton* closeButton() const { return closeButton_; }
  // Completed loads of the PDF view (tests wait on it).
  int loads() const { return loads_; }

 private:
  WebKitWebView* source_;
  WebKitWebView* pdfView_ = nullptr;
  wxButton* printButton_ = nullptr;
  wxButton* closeButton_ = nullptr;
  std::string pdfPath_;
  int loads_ = 0;
};

// The print settings that send a page to a PDF file without a dialog. The
// file printer's name is translated, so it is taken from GTK's own catalogue.
GtkPrintSettings* NewPdfPrintSettings(const std::string& pdfPath);

}  // namespace ebook
