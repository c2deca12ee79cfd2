// Navigations the pane refused that the engine carried out all the same.
//
// A same-document navigation that a page's script starts (a timer setting
// location.href to "#DO#..."), the engine performs without waiting for the
// decision: the address changes and, outside the page's loading, a history
// entry is added, though the navigation was refused. Left so, the page would
// be reloaded from the refused address (and refused again), and reported at
// it. The pane takes it back: back to the entry before when one was added,
// else the address is put back in place; the entry left ahead is no
// history the reader can reach.

#include <webkit2/webkit2.h>

#include <algorithm>
#include <utility>

#include "common/ui/UserMessages.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

namespace {

constexpr std::size_t kRefusedKept = 16;
// The script world the pane's own scripts run in, apart from the page's.
constexpr char kPaneWorld[] = "ebook-pane";

std::string ItemUri(WebKitBackForwardListItem* item) {
  const gchar* uri = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  return uri ? uri : "";
}

// A JavaScript string literal holding `text`.
std::string ScriptString(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

}  // namespace

void WebKitPane::NoteRefused(const std::string& uri) {
  if (IsRefused(uri)) return;
  if (refused_.size() == kRefusedKept) refused_.pop_front();
  refused_.push_back(uri);
}

bool WebKitPane::IsRefused(const std::string& uri) const {
  return !uri.empty() && std::find(refused_.begin(), refused_.end(), uri) != refused_.end();
}

std::string WebKitPane::ReportedAddress() const {
  const std::string shown = ShownAddress();
  return IsRefused(shown) ? committedURL_ : shown;
}

std::string WebKitPane::ShownAddress() const {
  const gchar* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  return uri ? uri : "";
}

void WebKitPane::OnUriChanged() {
  const std::string shown = ShownAddress();
  if (!IsRefused(shown)) {
    keptURL_ = shown;
    // The history as it was before the refused entry came.
    if (std::exchange(undoing_, false)) ReportHistory();
    return;
  }
  if (keptURL_.empty()) return;
  WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(view_);
  const bool added = ItemUri(webkit_back_forward_list_get_current_item(history)) == shown &&
                     ItemUri(webkit_back_forward_list_get_back_item(history)) == keptURL_;
  if (added) {
    undoing_ = true;
    // From inside the page, so that the step back stays within its document:
    // the view's own go-back loads the page anew, whose script would start
    // the command again, and so on for ever. In a world of its own, where
    // the page's scripts cannot have replaced history.back.
    webkit_web_view_evaluate_javascript(view_, "history.back();", -1, kPaneWorld, nullptr, nullptr,
                                        nullptr, nullptr);
    return;
  }
  const std::string script =
      "history.replaceState(history.state, '', " + ScriptString(keptURL_) + ");";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

bool WebKitPane::RefusedAhead(bool forward) const {
  if (!view_) return false;
  WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(view_);
  return IsRefused(ItemUri(forward ? webkit_back_forward_list_get_forward_item(history)
                                   : webkit_back_forward_list_get_back_item(history)));
}

bool WebKitPane::OnRefusedEntry() const {
  return view_ && IsRefused(ItemUri(webkit_back_forward_list_get_current_item(
                      webkit_web_view_get_back_forward_list(view_))));
}

void WebKitPane::WatchRefused() {
  g_signal_connect(view_, "notify::uri", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer p) {
                     Guarded([p] { static_cast<WebKitPane*>(p)->OnUriChanged(); });
                   }),
                   this);
}

}  // namespace ebook
