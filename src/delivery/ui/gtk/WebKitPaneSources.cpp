// Where a page's requests come from, and what each source may do. The book's
// pages and the viewer's own controls are trusted: their navigations reach
// the desktop whatever started them. Content that is not the book's (an
// outside page, a foreign frame in a book page) reaches it only through a
// navigation the engine marks as the reader's gesture in that frame. Dialogs
// a book page asks for (print, alert, confirm, prompt) are shown whatever
// started them, a few at once, then one a second; those of foreign frames
// need a click or key press of the reader's in the pane just before.
//
// The engine does not say which frame asked for a navigation, a new window
// or a dialog. So every frame reports its own address from a script world of
// ours, which the page's scripts can neither see nor change, and the pages'
// own world tells that world of each new window, dialog and scripted link
// click just before asking the engine for it: an event on the frame's own
// document, which no script of another origin can reach. The request is
// credited to the book only when its frame's address, read by our world, is
// the book's and the request matches what was told. While anything foreign
// is shown, a request nobody told of (a script setting the location, which
// no script can wrap) is taken as foreign.

#include <webkit2/webkit2.h>

#include "common/AsciiText.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

namespace {

constexpr char kWorld[] = "ebook-sources";
constexpr char kChannel[] = "frameAddress";
// Our world's part, in every frame from its first document on: reports the
// frame, then what the page's world tells of. Every message is
// "KIND\nADDRESS\nDETAIL". The listener is kept by our world's global
// object: the engine keeps a listener of another world only while something
// there holds it. It listens on the window before any script of the page
// can, so no listener of the page can stop the event first.
constexpr char kReportFrame[] = R"js(
var ebookSources = {
  channel: window.webkit.messageHandlers.frameAddress,
  report: function (kind, detail) {
    ebookSources.channel.postMessage(kind + '\n' + String(location.href) + '\n' + detail);
  },
  told: function (event) {
    if (event.target === document && typeof event.detail === 'string')
      ebookSources.report('asks', event.detail);
  }
};
ebookSources.report('frame', '');
window.addEventListener('ebook-asks', ebookSources.told, true);
)js";
// The pages' own world: the calls that ask for a new window, a dialog or a
// link (a scripted click, by click() or a dispatched event) are told of
// first, with what the engine will be asked for (the address resolved as the
// engine resolves it, the message as it shows it).
constexpr char kTellRequests[] = R"js(
(function () {
  var doc = document, dispatch = EventTarget.prototype.dispatchEvent, Told = CustomEvent;
  var Address = URL, text = String, Node = Element, Click = MouseEvent;
  var closest = Element.prototype.closest;
  var tell = function (what) {
    try { dispatch.call(doc, new Told('ebook-asks', {detail: what})); } catch (e) {}
  };
  var resolve = function (address) {
    try { return new Address(text(address), doc.baseURI).href; } catch (e) { return ''; }
  };
  var message = function (m) { return m === undefined ? '' : text(m); };
  var wrap = function (owner, name, make) {
    var original = owner[name];
    if (typeof original === 'function') owner[name] = make(original);
  };
  wrap(window, 'open', function (original) {
    return function (address) {
      if (address !== undefined && address !== '') tell('open ' + resolve(address));
      return original.apply(this, arguments);
    };
  });
  ['alert', 'confirm'].forEach(function (name) {
    wrap(window, name, function (original) {
      return function (m) {
        var shown = message(m);
        tell(name + ' ' + shown);
        return original.call(this, shown);
      };
    });
  });
  wrap(window, 'prompt', function (original) {
    return function (m, answer) {
      var shown = message(m);
      tell('prompt ' + shown);
      return original.call(this, shown, answer);
    };
  });
  wrap(window, 'print', function (original) {
    return function () { tell('print '); return original.apply(this, arguments); };
  });
  var link = function (element) {
    var found = element instanceof Node ? closest.call(element, 'a[href], area[href]') : null;
    if (found) tell('open ' + found.href);
  };
  wrap(HTMLElement.prototype, 'click', function (original) {
    return function () {
      link(this);
      return original.apply(this, arguments);
    };
  });
  wrap(EventTarget.prototype, 'dispatchEvent', function (original) {
    return function (event) {
      if (event instanceof Click && event.type === 'click') link(this);
      return original.apply(this, arguments);
    };
  });
})();
)js";
// Set on a content manager once it carries the scripts and the channel.
constexpr char kManagerReady[] = "ebook-sources-ready";
// How long a request told of waits for the engine to ask for it, and how
// many such are kept.
constexpr auto kToldLifetime = std::chrono::seconds(10);
constexpr std::size_t kToldKept = 32;

void AddScript(WebKitUserContentManager* manager, const char* source, const char* world) {
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

struct WebKitPane::Sources {
  static WebKitPane* Self(gpointer p) { return static_cast<WebKitPane*>(p); }

  // The request as the pages' world tells of it.
  static std::string DialogRequest(WebKitScriptDialog* dialog) {
    const char* message = webkit_script_dialog_get_message(dialog);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        return std::string("alert ") + (message ? message : "");
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return std::string("confirm ") + (message ? message : "");
      case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return std::string("prompt ") + (message ? message : "");
      default:
        return "";  // leaving a page is no request of a frame's
    }
  }

  static void FrameReported(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer p) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    gchar* raw = jsc_value_to_string(value);
    const std::string text = raw ? raw : "";
    g_free(raw);
    const std::size_t kindEnd = text.find('\n');
    const std::size_t addressEnd =
        kindEnd == std::string::npos ? std::string::npos : text.find('\n', kindEnd + 1);
    if (addressEnd == std::string::npos) return;
    const std::string kind = text.substr(0, kindEnd);
    const std::string address = text.substr(kindEnd + 1, addressEnd - kindEnd - 1);
    if (kind == "frame")
      Self(p)->NoteFrame(address);
    else if (kind == "asks")
      Self(p)->NoteTold(address, text.substr(addressEnd + 1));
  }

  static gboolean Print(WebKitWebView*, WebKitPrintOperation*, gpointer p) {
    // FALSE lets the engine open its print dialog.
    return Self(p)->MayOpenDialog("print ") ? FALSE : TRUE;
  }

  static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer p) {
    if (Self(p)->MayOpenDialog(DialogRequest(dialog))) return FALSE;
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
  AddScript(manager, kReportFrame, kWorld);
  AddScript(manager, kTellRequests, nullptr);
}

bool WebKitPane::IsBookAddress(const std::string& uri) const {
  return AsciiLower(uri).rfind(kBookPrefix, 0) == 0 || InPageFolder(uri);
}

bool WebKitPane::IsBookFrame(const std::string& uri) const {
  // A blob's address holds its maker's origin.
  return IsBookAddress(AsciiLower(uri).rfind("blob:", 0) == 0 ? uri.substr(5) : uri);
}

void WebKitPane::NoteFrame(const std::string& uri) {
  // An empty or "srcdoc" frame runs the scripts of the frame that made it,
  // which reports itself.
  if (AsciiLower(uri).rfind("about:", 0) == 0) return;
  if (!IsBookFrame(uri)) foreignContent_ = true;
}

void WebKitPane::NoteTold(const std::string& frame, const std::string& request) {
  // Only a frame of the book's own is believed; an empty frame's origin is
  // not known from its address.
  if (!IsBookFrame(frame)) return;
  const auto now = std::chrono::steady_clock::now();
  while (!told_.empty() && (told_.size() >= kToldKept || now - told_.front().when > kToldLifetime))
    told_.pop_front();
  told_.push_back({request, now});
}

bool WebKitPane::TakeTold(const std::string& request) {
  const auto now = std::chrono::steady_clock::now();
  for (auto it = told_.begin(); it != told_.end(); ++it)
    if (it->request == request && now - it->when <= kToldLifetime) {
      told_.erase(it);
      return true;
    }
  return false;
}

bool WebKitPane::FromBook(const std::string& request) {
  if (!foreignContent_ && IsBookAddress(committedURL_)) return true;
  return !request.empty() && TakeTold(request);
}

bool WebKitPane::MayHandOver(const std::string& uri, bool userGesture, bool fromBook) const {
  if (userGesture || fromBook) return true;
  return !viewerAddress_.empty() && uri == viewerAddress_;
}

bool WebKitPane::MayOpenDialog(const std::string& request) {
  if (FromBook(request)) return dialogLimit_.Take();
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
