// The pane's print preview: the page printed to a PDF without a dialog, then
// shown in a preview window whose own button prints.

#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "common/ui/UserMessages.h"
#include "delivery/ui/gtk/PrintPreview.h"
#include "delivery/ui/gtk/WebKitPane.h"
#include "platform/Folders.h"

namespace ebook {

namespace {

// What ShowPrintPreview's operation needs when it ends.
struct PdfJob {
  // Null once ForgetPrintJobsOf has run for the pane.
  WebKitPane* pane;
  std::string path;
  bool failed = false;
  std::string error;
};

// Jobs still running when their pane is destroyed only clean up.
std::vector<PdfJob*>& LiveJobs() {
  // The list does not own the jobs: Finished takes each one out and deletes it.
  static std::vector<PdfJob*> jobs;
  return jobs;
}

}  // namespace

struct WebKitPane::Printing {
  // Only records the failure: the engine emits "finished" after "failed" as well, and Finished
  // then reports the error and cleans up.
  static void Failed(WebKitPrintOperation*, GError* error, gpointer p) {
    auto* job = static_cast<PdfJob*>(p);
    job->failed = true;
    job->error = error && error->message ? error->message : "Printing failed";
  }

  static void Finished(WebKitPrintOperation* op, gpointer p) {
    auto* job = static_cast<PdfJob*>(p);
    std::erase(LiveJobs(), job);
    WebKitPane* pane = job->pane;
    if (job->failed || !pane || !pane->view_) {
      // No preview will show the file, so it is removed here. When the pane is gone, the error is
      // dropped without a message.
      std::remove(job->path.c_str());
      if (job->failed && pane) Guarded([&] { ReportError(job->error); });
    } else {
      Guarded([&] {
        wxWindow* top = wxGetTopLevelParent(pane->window());
        auto* preview = new PrintPreview(top, pane->view_, job->path, pane->texts_);
        pane->preview_ = preview;
        preview->Show();
        preview->SendSizeEvent();
      });
    }
    delete job;
    // Gives up the reference that ShowPrintPreview got by creating the operation and left in place
    // for the run.
    g_object_unref(op);
  }
};

void ForgetPrintJobsOf(const WebKitPane& pane) {
  // The job stays listed and allocated, because its operation still runs and Finished will use it.
  for (PdfJob* job : LiveJobs())
    if (job->pane == &pane) job->pane = nullptr;
}

void WebKitPane::ShowPrintPreview() {
  if (!view_) return;
  if (preview_) preview_->Destroy();
  std::string tmpl = TemporaryFolder() + "ebook-preview-XXXXXX.pdf";
  // mkstemps replaces the six X in place, so tmpl then holds the real name; 4 is the length of
  // ".pdf", which follows them.
  const int fd = mkstemps(tmpl.data(), 4);
  if (fd < 0) throw std::runtime_error("Cannot create a file for the print preview");
  close(fd);
  auto* job = new PdfJob{this, tmpl, false, {}};
  LiveJobs().push_back(job);
  WebKitPrintOperation* op = webkit_print_operation_new(view_);
  GtkPrintSettings* settings = NewPdfPrintSettings(tmpl);
  webkit_print_operation_set_print_settings(op, settings);
  g_object_unref(settings);
  // Both handlers are connected before printing starts, and the job they share lives until
  // "finished" deletes it.
  g_signal_connect(op, "failed", G_CALLBACK(Printing::Failed), job);
  g_signal_connect(op, "finished", G_CALLBACK(Printing::Finished), job);
  webkit_print_operation_print(op);
}

PrintPreview* WebKitPane::printPreview() const {
  return dynamic_cast<PrintPreview*>(preview_.get());
}

}  // namespace ebook
