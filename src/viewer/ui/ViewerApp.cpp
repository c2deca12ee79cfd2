#include "viewer/ui/ViewerApp.h"

#include <wx/dialog.h>
#include <wx/utils.h>

#include <chrono>
#include <vector>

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

std::string g_argument1;

void Launch(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  // The result is not examined: a restart that fails goes unnoticed.
  StartProgram(program, arguments);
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
  g_argument1 = arguments.empty() ? "" : arguments.front();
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

  // Held until the program ends: a hand-off copy replacing this book waits
  // for it.
  runningLock_ = std::make_unique<RunningLock>(RunningProgramPath());

  // 1. The hand-off step.
  HandoffEnvironment handoff;
  handoff.executable = RunningProgramPath();
  handoff.reportProblem = [](const std::string& message) { ReportError(message); };
  handoff.argument1 = g_argument1;
  handoff.waitProcessingMessages = WaitProcessingMessages;
  handoff.launch = Launch;
  if (RunHandoff(handoff)) {
    // This process was the hand-off copy: its work is done.
    endAtOnce_ = true;
    return;
  }

  // 2. The book image.
  LoadBookImage();
  const BookImage& image = TheBookImage();

  // 3. The splash window, when the book sets a time for it.
  std::string splashTime;
  image.GetEntry(kSplashTimeEntry, splashTime);
  if (!splashTime.empty()) (new SplashScreen(image))->ShowCentred();

  // 4. The title until the book's own replaces it.
  SetAppDisplayName("eBook");

  // 5. The main window, then the About box.
  bookmarks_ = OpenUserBookmarkStore();
  auto* main = new MainWindow(image, *bookmarks_, g_argument1);
  SetTopWindow(main);
  SetMessageBoxParent(main);
  main->SetAboutBox(new AboutBox(main));
  main->ShowInStartState();

  // Ending by signal closes the book as the reader would, so that the page
  // folder goes and the bookmark is kept.
  OnEndRequest([this] { CallAfter([this] { Guarded([this] { CloseOnSignal(0); }); }); });
}

void ViewerApp::CloseOnSignal(int) {
  // A box or dialog open now runs its own loop on the main window's stack:
  // end them first and close the window once they have returned.
  EndMessageBoxes();
  bool modalOpen = MessageBoxOpen();
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
      modalOpen = true;
    }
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
  wxApp::OnRun();
  return 0;
}

bool ViewerApp::OnExceptionInMainLoop() {
  ReportCurrentException();
  return true;
}

void ViewerApp::OnUnhandledException() { ReportCurrentException(); }

}  // namespace ebook
