#include "search/ui/SearchHighlight.h"

#include <webkit2/webkit2.h>

#include "common/ui/UserMessages.h"
#include "delivery/ui/WebKitPane.h"

namespace ebook {

struct SearchHighlight::Signals {
  static SearchHighlight* Self(gpointer p) { return static_cast<SearchHighlight*>(p); }

  static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer p) {
    SearchHighlight* self = Self(p);
    if (event != WEBKIT_LOAD_FINISHED || !self->armed_) return;
    self->armed_ = false;
    Guarded([self] { self->HighlightNow(self->text_); });
  }

  static void FoundText(WebKitFindController*, guint count, gpointer p) {
    Report(Self(p), static_cast<int>(count));
  }

  static void FailedToFind(WebKitFindController*, gpointer p) { Report(Self(p), 0); }

  static void Report(SearchHighlight* self, int count) {
    self->matches_ = count;
    if (self->onFound_) Guarded([&] { self->onFound_(count); });
  }
};

SearchHighlight::SearchHighlight(WebKitPane& pane) : view_(pane.view()) {
  if (!view_) return;
  g_object_ref(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::LoadChanged), this);
  WebKitFindController* finder = Finder();
  g_signal_connect(finder, "found-text", G_CALLBACK(Signals::FoundText), this);
  g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(Signals::FailedToFind), this);
}

SearchHighlight::~SearchHighlight() {
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(Finder(), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

WebKitFindController* SearchHighlight::Finder() const {
  return view_ ? webkit_web_view_get_find_controller(view_) : nullptr;
}

void SearchHighlight::HighlightOnNextLoad(const std::string& text) {
  Clear();
  text_ = text;
  armed_ = !text_.empty();
}

void SearchHighlight::HighlightNow(const std::string& text) {
  text_ = text;
  armed_ = false;
  matches_ = -1;
  if (!view_) return;
  if (text_.empty()) {
    webkit_find_controller_search_finish(Finder());
    return;
  }
  // The results were found without regard to letter case; so is the mark.
  webkit_find_controller_search(
      Finder(), text_.c_str(),
      WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND, G_MAXUINT);
}

void SearchHighlight::Next() {
  if (view_ && !text_.empty()) webkit_find_controller_search_next(Finder());
}

void SearchHighlight::Previous() {
  if (view_ && !text_.empty()) webkit_find_controller_search_previous(Finder());
}

void SearchHighlight::Clear() {
  armed_ = false;
  text_.clear();
  matches_ = -1;
  if (view_) webkit_find_controller_search_finish(Finder());
}

}  // namespace ebook
