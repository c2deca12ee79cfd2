/*
 * Shows an already rendered PDF in a frame with its own web view, while printing goes back to the
 * page it came from. The toolbar button and the PDF viewer's own print request both end in
 * PrintWithDialog, which runs an operation on the source view. That operation outlives the call
 * and is released by a signal handler, or at once on cancel. The settings builder stands apart: it
 * prepares a dialog-free print to a PDF file.
 */
#include "delivery/ui/gtk/PrintPreview.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/button.h>
#include <wx/nativewin.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdio>

#include "common/ui/BookText.h"
#include "common/ui/UserMessages.h"

namespace ebook {

namespace {

void OnPrintFinished(WebKitPrintOperation* op, gpointer) { g_object_unref(op); }

// Doesn't release the operation: WebKit emits "finished" after "failed", and OnPrintFinished drops
// the reference there.
void OnPrintFailed(WebKitPrintOperation*, GError* error, gpointer) {
  const std::string message = error && error->message ? error->message : "Printing failed";
  Guarded([&] { ReportError(message); });
}

}  // namespace

GtkPrintSettings* NewPdfPrintSettings(const std::string& pdfPath) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gchar* uri = g_filename_to_uri(pdfPath.c_str(), nullptr, nullptr);
  if (uri) gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  return settings;
}

PrintPreview::PrintPreview(wxWindow* parent, WebKitWebView* source, const std::string& pdfPath,
                           const ViewerTexts& texts)
    : wxFrame(parent, wxID_ANY, ToWx(texts.preview), wxDefaultPosition, wxSize(720, 820),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      source_(WEBKIT_WEB_VIEW(g_object_ref(source))),
      pdfPath_(pdfPath) {
  auto* bar = new wxPanel(this);
  printButton_ = new wxButton(bar, wxID_PRINT, ToWx(texts.print));
  closeButton_ = new wxButton(bar, wxID_CLOSE, ToWx(texts.close));
  auto* close = closeButton_;
  auto* barSizer = new wxBoxSizer(wxHORIZONTAL);
  barSizer->Add(printButton_, 0, wxALL, 4);
  barSizer->Add(close, 0, wxALL, 4);
  bar->SetSizer(barSizer);

  pdfView_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
  auto* holder = new wxNativeWindow(this, wxID_ANY, GTK_WIDGET(pdfView_));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bar, 0, wxEXPAND);
  sizer->Add(holder, 1, wxEXPAND);
  SetSizer(sizer);

  printButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintWithDialog(); });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });

  // The PDF viewer's own print button asks for the page's print dialog too.
  g_signal_connect(
      pdfView_, "print",
      G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer self) -> gboolean {
        Guarded([self] { static_cast<PrintPreview*>(self)->PrintWithDialog(); });
        // TRUE tells WebKit the request is handled, so it opens no dialog of its own for the PDF.
        return TRUE;
      }),
      this);
  // A load that ends in an error also reaches the finished event and is counted.
  g_signal_connect(pdfView_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     if (event == WEBKIT_LOAD_FINISHED) ++static_cast<PrintPreview*>(self)->loads_;
                   }),
                   this);
  gchar* uri = g_filename_to_uri(pdfPath_.c_str(), nullptr, nullptr);
  if (uri) webkit_web_view_load_uri(pdfView_, uri);
  g_free(uri);
}

PrintPreview::~PrintPreview() {
  // The view outlives this body, as the base class destroys the child windows later; its signals
  // must not reach a half-destroyed frame.
  if (pdfView_) g_signal_handlers_disconnect_by_data(pdfView_, this);
  g_object_unref(source_);
  std::remove(pdfPath_.c_str());
}

void PrintPreview::PrintWithDialog() {
  WebKitPrintOperation* op = webkit_print_operation_new(source_);
  // The handlers get no pointer to the window, so a job still running after it closes touches
  // nothing freed.
  g_signal_connect(op, "finished", G_CALLBACK(OnPrintFinished), nullptr);
  g_signal_connect(op, "failed", G_CALLBACK(OnPrintFailed), nullptr);
  // For a widget outside any window GTK returns the topmost widget, hence the type check before
  // the cast.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(pdfView_));
  const auto response =
      webkit_print_operation_run_dialog(op, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  // A cancelled dialog starts no job, so "finished" never comes.
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) g_object_unref(op);
}

}  // namespace ebook
