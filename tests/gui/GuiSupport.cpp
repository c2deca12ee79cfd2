/*
 * Builds settings texts, book images and bitmaps in memory, and lets a test wait for the window
 * and its page engine. Waiting goes through RunUntil, which runs a nested event loop; RunScript
 * starts its script asynchronously and sits in that loop until the callback has filled the result.
 * LoadRecorder listens to the engine's load signal, so its count grows as such loops service
 * events. RecordedBoxes hands out one record shared by the whole process.
 */
#include "GuiSupport.h"

#include <webkit2/webkit2.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>

#include "../support/TestBook.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook::gui {

std::string SettingsText(const std::string& data, const std::string& home,
                         const std::string& more) {
  return "[cSettings]\r\nDATA=" + data + "\r\nhome=" + home + "\r\n" + more;
}

BookImage MakeBook(const std::string& settings,
                   std::vector<std::pair<std::string, std::string>> entries) {
  entries.insert(entries.begin(), {"XSE1.ORVC", settings});
  return BookImage(test::MakeImage(entries));
}

std::string MakeBmp(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  // BMP rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16.
  const int row = (width * 3 + 3) & ~3;
  const int pixels = row * height;
  // 14 bytes of file header and 40 of info header; the zero fill also serves as row padding and as
  // the header fields not set below.
  std::string bmp(54 + pixels, '\0');
  auto put32 = [&bmp](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, static_cast<std::uint32_t>(pixels));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int at = 54 + y * row + x * 3;
      bmp[at] = static_cast<char>(b);
      bmp[at + 1] = static_cast<char>(g);
      bmp[at + 2] = static_cast<char>(r);
    }
  return bmp;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool met = false;
  wxGUIEventLoop loop;
  wxTimer check;
  // The condition is asked before the clock, so one that comes true on the last tick still counts.
  // If something else ends the loop, the latest answer stands.
  check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    met = done();
    if (met || std::chrono::steady_clock::now() > deadline) loop.ScheduleExit();
  });
  check.Start(10);
  loop.Run();
  check.Stop();
  return met;
}

std::string RunScript(WebKitWebView* view, const std::string& script) {
  struct Result {
    bool done = false;
    std::string text;
  };
  // Shared with the engine's callback: a wait cut short (a nested loop's
  // exit can end this one's) must not leave the callback a dead result.
  auto result = std::make_shared<Result>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer p) {
        // Takes over the heap-held pointer, so it is freed here even when RunScript has already
        // returned.
        const std::unique_ptr<std::shared_ptr<Result>> held(
            static_cast<std::shared_ptr<Result>*>(p));
        Result& r = **held;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          r.text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        // Set on failure too, or the wait would run its full ten seconds.
        r.done = true;
      },
      new std::shared_ptr<Result>(result));
  RunUntil([&] { return result->done; }, 10000);
  return result->text;
}

LoadRecorder::LoadRecorder(WebKitPane& pane) : pane_(&pane), view_(pane.view()) {
  const PaneState state = pane.state();
  if (state == PaneState::kLoaded || state == PaneState::kFailed) {
    count_ = 1;
    last_ = pane.address();
  }
  // Keeps the view alive until the destructor has disconnected the handler that carries `this`.
  g_object_ref(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

LoadRecorder::~LoadRecorder() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void LoadRecorder::OnLoadChanged(WebKitWebView*, int event, void* p) {
  auto* self = static_cast<LoadRecorder*>(p);
  if (event == WEBKIT_LOAD_STARTED) self->started_ = true;
  // Each start is used up by one finish: start, finish, finish adds one.
  if (event != WEBKIT_LOAD_FINISHED || !self->started_) return;
  self->started_ = false;
  ++self->count_;
  self->last_ = self->pane_->ReportedAddress();
}

std::string ShownUri(WebKitWebView* view) {
  const gchar* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

Boxes& RecordedBoxes() {
  // Lives from the first call to the end of the process, so entries stay until a caller clears
  // them.
  static Boxes boxes;
  return boxes;
}

}  // namespace ebook::gui
