#include "viewer/ui/ViewerApp.h"

#include <wx/dialog.h>
#include <wx/utils.h>

#include <chrono>
#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "common/ui/UserMessages.h"
#include "container/ProcessBook.h"
#include "navigation/UserBookmarks.h"
#include "platform/Processes.h"
#include "platform/RunningProgram.h"
#include "viewer/Handoff.h"
#include "viewer/ui/AboutBox.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SplashScreen.h"

namespace ebook {

namespace {

std::string g_firstArgument;

void Launch(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  // The result is not examined: a restart that fails goes unnoticed.
  StartProgram(program, arguments);
}

// Ends the modal windows open now: the book's boxes, wx dialogs (the About
// box) and the toolkit's own (the print dialog). True when any was open.
bool EndModalWindows() {
  EndMessageBoxes();
  bool modalOpen = MessageBoxOpen();
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
      modalOpen = true;
    }
#ifdef __WXGTK__
  // The list holds no references, and a dialog's response may destroy
  // windows further down it (its transient children): each is held here.
  GList* windows = gtk_window_list_toplevels();
  g_list_foreach(
      windows, [](gpointer w, gpointer) { g_object_ref(w); }, nullptr);
  for (GList* item = windows; item; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (GTK_IS_DIALOG(window) && gtk_window_get_modal(window) &&
        gtk_widget_get_visible(GTK_WIDGET(window))) {
      gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
      modalOpen = true;
    }
  }
  g_list_free_full(windows, g_object_unref);
#endif
  return modalOpen;
}

}  // namespace

void WaitProcessingMessages(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (wxTheApp) wxTheApp->Yield(true);
    wxMilliSleep(1);
  } while (std::chrono::steady_clock::now() < end);
}

ViewerApp::ViewerApp() {
  signalRetry_.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Guarded([this] { CloseOnSignal(0); }); });
}
ViewerApp::~ViewerApp() = default;

void ViewerApp::SetRawArguments(int argc, char** argv) {
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  g_firstArgument = arguments.empty() ? "" : arguments.front();
}

bool ViewerApp::OnInit() {
  // No wxApp::OnInit: the command line is the book's, not wx's.
  try {
    StartUp();
  } catch (...) {
    ReportCurrentException();
    exitCode_ = 1;
    endAtOnce_ = true;
  }
  return true;
}

void ViewerApp::StartUp() {
  // Error boxes before the main window exists carry this title too.
  SetAppDisplayName("eBook");

  // Ending by signal closes the book as the reader would, so that the page
  // folder goes and the bookmark is kept; from the first box on.
  OnEndRequest([this] { NoteEndRequest(); });

  // Held until the program ends: a hand-off copy replacing this book waits
  // for it.
  runningLock_ = std::make_unique<RunningLock>(RunningProgramPath());

  // The hand-off comes first: a copy started to replace a book ends here.
  HandoffEnvironment handoff;
  handoff.executable = RunningProgramPath();
  handoff.reportProblem = [](const std::string& message) { ReportError(message); };
  handoff.firstArgument = g_firstArgument;
  handoff.waitProcessingMessages = WaitProcessingMessages;
  handoff.launch = Launch;
  handoff.endRequested = [this] { return endRequested_; };
  if (RunHandoff(handoff)) {
    // This process was the hand-off copy: its work is done.
    endAtOnce_ = true;
    return;
  }

  // The book image.
  LoadBookImage();
  const BookImage& image = TheBookImage();

  // The splash window, when the book sets a time for it.
  std::string splashTime;
  image.GetEntry(kSplashTimeEntry, splashTime);
  if (!splashTime.empty()) (new SplashScreen(image))->ShowCentred();

  // The title until the book's own replaces it.
  SetAppDisplayName("eBook");

  // The main window, then the About box.
  bookmarks_ = OpenUserBookmarkStore();
  auto* main = new MainWindow(image, *bookmarks_, g_firstArgument);
  SetTopWindow(main);
  SetMessageBoxParent(main);
  main->ShowInStartState();
  // Only now: a dialog made while its parent is hidden is given another
  // owner on Windows, the window in front (the splash), and goes with it.
  main->SetAboutBox(new AboutBox(main));
}

void ViewerApp::NoteEndRequest() {
#ifdef __WXGTK__
  // Straight to the toolkit's loop, which every modal window's own loop runs
  // too, before the main loop exists as well.
  g_idle_add(
      [](gpointer app) -> gboolean {
        Guarded([app] { static_cast<ViewerApp*>(app)->CloseOnSignal(0); });
        return G_SOURCE_REMOVE;
      },
      this);
#else
  CallAfter([this] { Guarded([this] { CloseOnSignal(0); }); });
#endif
}

void ViewerApp::CloseOnSignal(int) {
  endRequested_ = true;
  // A box or dialog open now runs its own loop on the main window's stack:
  // end them first and close the window once they have returned.
  const bool modalOpen = EndModalWindows();
  // During the start-up the set-up goes on without boxes; the main loop
  // closes the book once it runs.
  if (!IsMainLoopRunning()) return;
  if (modalOpen) {
    if (!signalRetry_.IsRunning()) signalRetry_.StartOnce(50);
    return;
  }
  if (wxWindow* top = GetTopWindow()) {
    top->Close(true);
  } else {
    ExitMainLoop();
  }
  // A signal is no toolkit event, so nothing else would run the idle time in
  // which the closed window is deleted and the loop ends.
  wxWakeUpIdle();
}

int ViewerApp::OnRun() {
  if (endAtOnce_) return exitCode_;
  if (endRequested_) CallAfter([this] { Guarded([this] { CloseOnSignal(0); }); });
  wxApp::OnRun();
  return 0;
}

bool ViewerApp::OnExceptionInMainLoop() {
  ReportCurrentException();
  return true;
}

void ViewerApp::OnUnhandledException() { ReportCurrentException(); }

}  // namespace ebook
