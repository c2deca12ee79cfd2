#pragma once
// What the GUI tests share: books built in memory, waiting on the window's
// events with a deadline (a failure, never a pause), running page scripts,
// and the boxes the viewer would show, recorded instead.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/DataSwitches.h"
#include "container/BookImage.h"
#include "navigation/BookmarkStore.h"

typedef struct _WebKitWebView WebKitWebView;

namespace ebook {
class WebKitPane;
}

namespace ebook::gui {

// DATA strings: every switch '0' except those given.
using test::Switches;
using test::SwitchSet;

// A settings text with [cSettings] DATA and home, then `more` (section lines).
std::string SettingsText(const std::string& data, const std::string& home,
                         const std::string& more = "");

// A book image: the settings entry and the given entries.
BookImage MakeBook(const std::string& settings,
                   std::vector<std::pair<std::string, std::string>> entries);

// A BMP file of the given size, all one colour (r, g, b), 24 bits.
std::string MakeBmp(int width, int height, unsigned char r, unsigned char g, unsigned char b);

// Services events until `done` holds; false when `timeoutMs` passed first.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Runs `script` in the page and returns its value as text ("" on failure).
std::string RunScript(WebKitWebView* view, const std::string& script);

// Counts a pane's `loaded` events as its engine gives rise to them: a load
// that started and finished (a same-document change is none). A document the
// pane completed before the count began counts as one.
class LoadRecorder {
 public:
  explicit LoadRecorder(WebKitPane& pane);
  ~LoadRecorder();
  LoadRecorder(const LoadRecorder&) = delete;
  LoadRecorder& operator=(const LoadRecorder&) = delete;

  int count() const { return count_; }
  // The address the pane reported for the latest.
  const std::string& last() const { return last_; }

 private:
  static void OnLoadChanged(WebKitWebView* view, int event, void* self);

  WebKitPane* pane_;
  WebKitWebView* view_;
  bool started_ = false;
  int count_ = 0;
  std::string last_;
};

// The address the engine shows now: fragment changes included, and a load
// asked for as soon as it is.
std::string ShownUri(WebKitWebView* view);

// The boxes of the current test.
struct Boxes {
  std::vector<std::pair<std::string, std::string>> messages;  // text, caption
  std::vector<std::string> errors;
};
Boxes& RecordedBoxes();

}  // namespace ebook::gui
