// Where a page's requests come from, and what each source may do. The book's
// pages and the viewer's own controls are trusted: their navigations reach
// the desktop whatever started them. Content that is not the book's (an
// outside page, a foreign frame in a book page) reaches it only through a
// navigation the engine marks as the reader's gesture in that frame. Dialogs
// a book page asks for (print, alert, confirm, prompt) are shown whatever
// started them, a few at once, then one a second; while anything foreign is
// in the document shown, they need a click or key press of the reader's in
// the pane just before.
//
// The engine does not say which frame asked for a navigation, so every frame
// reports its own address from a script world of ours, which the page's
// scripts can neither see nor change; while any frame of the document shown
// is foreign, no script-started navigation of the document reaches the
// desktop.

#include <webkit2/webkit2.h>

#include "common/AsciiText.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

namespace {

constexpr char kWorld[] = "ebook-sources";
constexpr char kChannel[] = "frameAddress";
constexpr char kReportFrame[] =
    "window.webkit.messageHandlers.frameAddress.postMessage(String(location.href));";
// Set on a content manager once it carries the script and the channel.
constexpr char kManagerReady[] = "ebook-sources-ready";

}  // namespace

struct WebKitPane::Sources {
  static WebKitPane* Self(gpointer p) { return static_cast<WebKitPane*>(p); }

  static void FrameReported(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer p) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    Self(p)->NoteFrame(text ? text : "");
    g_free(text);
  }

  static gboolean Print(WebKitWebView*, WebKitPrintOperation*, gpointer p) {
    // FALSE lets the engine open its print dialog.
    return Self(p)->MayOpenDialog() ? FALSE : TRUE;
  }

  static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer p) {
    if (Self(p)->MayOpenDialog()) return FALSE;
    // Refused quietly, with the answer that holds nothing up: "no" to a
    // question, and leaving a page is always allowed.
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        break;
      default:
        break;
    }
    return TRUE;
  }
};

void WebKitPane::WatchSources() {
  // New windows are the sources' business, not only the gesture's: a book
  // page's timer may ask for one too.
  webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(view_),
                                                                TRUE);
  g_signal_connect(view_, "print", G_CALLBACK(Sources::Print), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(Sources::ScriptDialog), this);
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view_);
  if (!manager) return;
  g_signal_connect(manager, (std::string("script-message-received::") + kChannel).c_str(),
                   G_CALLBACK(Sources::FrameReported), this);
  if (g_object_get_data(G_OBJECT(manager), kManagerReady)) return;
  g_object_set_data(G_OBJECT(manager), kManagerReady, GINT_TO_POINTER(1));
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kChannel, kWorld);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kReportFrame, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

bool WebKitPane::IsBookAddress(const std::string& uri) const {
  return AsciiLower(uri).rfind(kBookPrefix, 0) == 0 || InPageFolder(uri);
}

void WebKitPane::NoteFrame(const std::string& uri) {
  const std::string lower = AsciiLower(uri);
  // An empty or "srcdoc" frame runs the scripts of the frame that made it,
  // which reports itself; a blob's address holds its maker's origin.
  if (lower.rfind("about:", 0) == 0) return;
  const std::string own = lower.rfind("blob:", 0) == 0 ? uri.substr(5) : uri;
  if (!IsBookAddress(own)) foreignContent_ = true;
}

bool WebKitPane::MayHandOver(const std::string& uri, bool userGesture) const {
  if (userGesture) return true;
  if (!viewerAddress_.empty() && uri == viewerAddress_) return true;
  return !foreignContent_ && IsBookAddress(committedURL_);
}

bool WebKitPane::MayOpenDialog() {
  // The engine does not say which frame asked: only a book page with nothing
  // foreign in it is known to have asked itself.
  if (!foreignContent_ && IsBookAddress(committedURL_)) return dialogLimit_.Take();
  return TakeRecentInput();
}

void WebKitPane::NoteInput() {
  lastInput_ = std::chrono::steady_clock::now();
  inputUnused_ = true;
}

bool WebKitPane::TakeRecentInput() {
  const auto since = std::chrono::steady_clock::now() - lastInput_;
  if (!inputUnused_ || since > std::chrono::milliseconds(kInputWindowMs)) return false;
  inputUnused_ = false;
  return true;
}

}  // namespace ebook
