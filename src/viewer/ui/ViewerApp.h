#pragma once
// The viewer's application object and its start-up: the hand-off step, the
// book image, the splash window, the title "eBook", the main window MainWindow and
// the About box AboutBox, then the event loop.

#include <wx/app.h>
#include <wx/timer.h>

#include <memory>
#include <string>

namespace ebook {

class BookmarkStore;
class RunningLock;

class ViewerApp : public wxApp {
 public:
  ViewerApp();
  ~ViewerApp() override;

  // The first command-line argument as the process received it (8-bit).
  static void SetRawArguments(int argc, char** argv);

  bool OnInit() override;
  int OnRun() override;
  // Every exception escaping an event handler ends here: it is shown and the
  // program goes on.
  bool OnExceptionInMainLoop() override;
  void OnUnhandledException() override;

 private:
  void StartUp();
  // From the thread that hears the system's request to end.
  void NoteEndRequest();
  void CloseOnSignal(int signal);

  std::unique_ptr<RunningLock> runningLock_;
  std::unique_ptr<BookmarkStore> bookmarks_;
  // Retries a signal's closing until open boxes have returned.
  wxTimer signalRetry_;
  int exitCode_ = 0;
  bool endAtOnce_ = false;
  // The system asked the program to end.
  bool endRequested_ = false;
};

// Services events for `ms` milliseconds (the hand-off's retry waits).
void WaitProcessingMessages(int ms);

}  // namespace ebook
