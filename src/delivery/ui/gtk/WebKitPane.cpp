#include "delivery/ui/gtk/WebKitPane.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/fdrepdlg.h>
#include <wx/nativewin.h>
#include <wx/timer.h>

#include "common/AsciiText.h"
#include "common/ui/UserMessages.h"
#include "delivery/BookAddress.h"
#include "delivery/CaseAliases.h"
#include "delivery/OutsideLinks.h"
#include "delivery/ui/gtk/FileConfinement.h"
#include "delivery/ui/gtk/PageScheme.h"
#include "delivery/ui/gtk/PaneKeys.h"

namespace ebook {

namespace {

PaneInput ButtonInput(const GdkEventButton* e) {
  PaneInput in;
  in.kind = PaneInputKind::kButtonPress;
  in.button = static_cast<int>(e->button);
  in.ctrlHeld = (e->state & GDK_CONTROL_MASK) != 0;
  in.altHeld = (e->state & GDK_MOD1_MASK) != 0;
  return in;
}

PaneInput KeyInput(const GdkEventKey* e) {
  PaneInput in;
  // The Menu key and Shift+F10 ask for the context menu; the page would see
  // that request before the menu itself could be refused.
  const bool menuKey =
      e->keyval == GDK_KEY_Menu || (e->keyval == GDK_KEY_F10 && (e->state & GDK_SHIFT_MASK) != 0);
  in.kind = menuKey ? PaneInputKind::kContextMenu : PaneInputKind::kKeyPress;
  in.ctrlHeld = (e->state & GDK_CONTROL_MASK) != 0 || e->keyval == GDK_KEY_Control_L ||
                e->keyval == GDK_KEY_Control_R;
  in.altHeld = (e->state & GDK_MOD1_MASK) != 0;
  return in;
}

std::string ShownUri(WebKitWebView* view) {
  const gchar* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return uri ? uri : "";
}

bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* disposition =
      headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  return disposition && AsciiLower(TrimControl(disposition)).rfind("attachment", 0) == 0;
}

}  // namespace

struct WebKitPane::Signals {
  static WebKitPane* Self(gpointer p) { return static_cast<WebKitPane*>(p); }

  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, gpointer p) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      // Nothing is downloaded: a web page must not be able to place, replace
      // or remove files on the reader's disk.
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_mime_type_supported(response) ||
          IsAttachment(webkit_response_policy_decision_get_response(response)))
        webkit_policy_decision_ignore(decision);
      else
        webkit_policy_decision_use(decision);
      return TRUE;
    }
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = raw ? raw : "";
    WebKitPane* self = Self(p);
    // The engine marks a navigation as the reader's only while a click or key
    // of theirs is handled in the very frame that navigates.
    const bool userGesture = webkit_navigation_action_is_user_gesture(action);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      self->QueueNewWindowRequest(uri, userGesture);
      return TRUE;
    }
    const int navigationType = webkit_navigation_action_get_navigation_type(action);
    // A redirect is a server's answer, never a book page's own doing: it
    // reaches the desktop only as part of the reader's gesture.
    const bool mayHandOver = userGesture || !webkit_navigation_action_is_redirect(action);
    if (self->Decide(uri, navigationType, userGesture, mayHandOver) == PaneNavigation::kCancel) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, gpointer p) {
    const gchar* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = raw ? raw : "";
    if (!uri.empty() && uri != "about:blank")
      Self(p)->QueueNewWindowRequest(uri, webkit_navigation_action_is_user_gesture(action));
    return nullptr;  // no second window, ever
  }

  static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer p) {
    WebKitPane* self = Self(p);
    if (event == WEBKIT_LOAD_STARTED) {
      self->loadStarted_ = true;
      // The engine's error page for a failed load is a load of its own.
      self->loadFailed_ = self->errorPageNext_;
      self->errorPageNext_ = self->loadCommitted_ = false;
    } else if (event == WEBKIT_LOAD_COMMITTED) {
      self->hasDocument_ = self->loadCommitted_ = true;
      self->committedURL_ = ShownUri(self->view_);
      // The new document's frames report themselves from here on.
      self->foreignContent_ = false;
      self->told_.clear();
      self->ReportHistory();
    } else if (event == WEBKIT_LOAD_FINISHED) {
      // A same-document change (a fragment jump, pushState) starts no load:
      // the document shown is the one completed before, and must not take
      // the keyboard from the page.
      if (!self->loadStarted_) return;
      self->loadStarted_ = false;
      // A cancelled load keeps the page and the state it had.
      if (self->loadFailed_)
        self->outcome_ = PaneState::kFailed;
      else if (self->loadCommitted_)
        self->outcome_ = PaneState::kLoaded;
      const std::string address = self->ReportedAddress();
      Guarded([&] {
        if (self->events_.loaded) self->events_.loaded(address);
      });
    }
  }

  static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                             gpointer p) {
    // A cancelled load (Stop, a link command, a download the engine refused)
    // keeps the old page: no error page and no history entry for it.
    if (!error) return TRUE;
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return TRUE;
    if (error->domain == WEBKIT_POLICY_ERROR) return TRUE;
    if (g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
      return TRUE;
    if (uri && Self(p)->ShowMissingPage(uri)) return TRUE;
    Self(p)->loadFailed_ = Self(p)->errorPageNext_ = true;
    return FALSE;
  }

  static void ProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer p) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    WebKitPane* self = Self(p);
    self->loadStarted_ = false;
    self->outcome_ = PaneState::kFailed;
    // The engine's page process died (a crash, its memory limit). The book's
    // page comes back once, in a process given file access again; a page
    // that kills it again stays away until the reader goes on, so that it
    // cannot keep the engine restarting.
    const auto now = std::chrono::steady_clock::now();
    if (!self->IsBookAddress(self->committedURL_) || now - self->lastRestart_ < kRestartPauseMs)
      return;
    self->lastRestart_ = now;
    self->holder_->CallAfter([self, address = self->committedURL_] {
      if (!self->view_) return;
      self->GrantFileAccess();
      self->viewerAddress_ = address;
      webkit_web_view_load_uri(self->view_, address.c_str());
    });
  }

  static void IsLoadingChanged(GObject*, GParamSpec*, gpointer p) {
    WebKitPane* self = Self(p);
    if (!self->Loading() && self->waitLoop_ && self->waitLoop_->IsRunning())
      self->waitLoop_->ScheduleExit();
  }

  static void HistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                             gpointer p) {
    Self(p)->ReportHistory();
  }

  static gboolean ButtonPress(GtkWidget*, GdkEventButton* event, gpointer p) {
    if (Self(p)->filter_.Swallows(ButtonInput(event))) return TRUE;
    Self(p)->NoteInput();
    return FALSE;
  }

  static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer p) {
    // A key the filter swallows reaches neither the page nor the window's
    // shortcuts; any other is offered to the shortcuts before the page.
    if (Self(p)->filter_.Swallows(KeyInput(event))) return TRUE;
    if (Self(p)->OfferKey(PaneKeyOf(event))) return TRUE;
    Self(p)->NoteInput();
    return FALSE;
  }

  static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                              gpointer p) {
    PaneInput in;
    in.kind = PaneInputKind::kContextMenu;
    return Self(p)->filter_.Swallows(in) ? TRUE : FALSE;
  }

  static void FoundText(WebKitFindController*, guint count, gpointer p) {
    Self(p)->ReportMarks(static_cast<int>(count));
  }

  static void FailedToFind(WebKitFindController*, gpointer p) { Self(p)->ReportMarks(0); }
};

WebKitPane::WebKitPane(wxWindow* parent, Events events) : events_(std::move(events)) {
  // Pages get no file access beyond their own document until the page
  // folder's rules are in force (see SetPageFolder); until then the rules
  // block every file a page loads.
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
      "enable-developer-extras", FALSE, "enable-page-cache", FALSE, nullptr);
  WebKitUserContentManager* rules = webkit_user_content_manager_new();
  std::string problem;  // reported on standard error
  ConfineFileLoads(rules, "", problem);
  view_ =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", BookWebContext(),
                                   "settings", settings, "user-content-manager", rules, nullptr));
  g_object_unref(rules);
  g_object_unref(settings);

  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::DecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(Signals::Create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::LoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::LoadFailed), this);
  g_signal_connect(view_, "notify::is-loading", G_CALLBACK(Signals::IsLoadingChanged), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::ProcessEnded), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(Signals::ButtonPress), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(Signals::KeyPress), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(Signals::ContextMenu), this);
  ConnectShortcuts();
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                   G_CALLBACK(Signals::HistoryChanged), this);
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  g_signal_connect(finder, "found-text", G_CALLBACK(Signals::FoundText), this);
  g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(Signals::FailedToFind), this);
  WatchSources();
  WatchRefused();
  GrantFileAccess();
  holder_ = new wxNativeWindow(parent, wxID_ANY, GTK_WIDGET(view_));
}

WebKitPane::~WebKitPane() { Destroy(); }

std::unique_ptr<PagePane> CreatePagePane(wxWindow* parent, PagePane::Events events) {
  return std::make_unique<WebKitPane>(parent, std::move(events));
}

wxWindow* WebKitPane::window() const { return holder_; }

void WebKitPane::Destroy() {
  ForgetPrintJobsOf(*this);
  if (waitLoop_ && waitLoop_->IsRunning()) waitLoop_->ScheduleExit();
  if (findDialog_) findDialog_->Destroy();
  if (preview_) preview_->Destroy();
  if (!view_) return;
  webkit_web_view_stop_loading(view_);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(view_), this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  EndFileAccess();
  view_ = nullptr;
  marksCounted_ = nullptr;
  if (holder_) holder_->Destroy();
  holder_ = nullptr;
}

void WebKitPane::Navigate(const std::string& address) {
  if (!view_) return;
  const std::string uri = PaneAddressOf(address);
  if (uri.empty()) return;
  viewerAddress_ = uri;
  errorPageNext_ = false;
  if (ShowFolderNotice(uri)) return;
  webkit_web_view_load_uri(view_, uri.c_str());
}

void WebKitPane::GoBack() {
  errorPageNext_ = false;
  if (view_ && !RefusedAhead(false)) webkit_web_view_go_back(view_);
}

void WebKitPane::GoForward() {
  errorPageNext_ = false;
  if (view_ && !RefusedAhead(true)) webkit_web_view_go_forward(view_);
}

void WebKitPane::Reload() {
  errorPageNext_ = false;
  if (!view_) return;
  const gchar* shown = webkit_web_view_get_uri(view_);
  if (!shown || !ShowFolderNotice(shown)) webkit_web_view_reload(view_);
}

void WebKitPane::Stop() {
  if (view_) webkit_web_view_stop_loading(view_);
}

bool WebKitPane::Loading() const { return view_ && webkit_web_view_is_loading(view_); }

PaneState WebKitPane::state() const { return Loading() ? PaneState::kLoading : outcome_; }

std::string WebKitPane::address() const { return committedURL_; }

void WebKitPane::WaitWhileLoading() {
  wxTheApp->Yield(true);
  // A page that never finishes loading (a stalled web bookmark) must not keep
  // the window from appearing: the wait ends after a while regardless.
  bool timedOut = false;
  wxTimer deadline;
  deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    timedOut = true;
    if (waitLoop_ && waitLoop_->IsRunning()) waitLoop_->ScheduleExit();
  });
  deadline.StartOnce(kWaitLimitMs);
  while (Loading() && !waitLoop_ && !timedOut) {
    wxGUIEventLoop loop;
    waitLoop_ = &loop;
    loop.Run();
    waitLoop_ = nullptr;
  }
}

void WebKitPane::FocusPage() {
  if (view_ && hasDocument_) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void WebKitPane::ReportHistory() {
  if (!view_ || !events_.historyChanged || OnRefusedEntry()) return;
  const bool back = webkit_web_view_can_go_back(view_) && !RefusedAhead(false);
  const bool forward = webkit_web_view_can_go_forward(view_) && !RefusedAhead(true);
  Guarded([&] { events_.historyChanged(back, forward); });
}

PaneNavigation WebKitPane::Decide(const std::string& uri, int navigationType, bool userGesture,
                                  bool mayHandOver) {
  if (!MayShow(uri, navigationType)) return PaneNavigation::kCancel;
  if (IsOutsideLink(uri)) {
    // The engine would show nothing for it: the desktop opens it, the page
    // stays. Not inside the engine's decision: queued on the pane's own
    // window, so it dies with the pane.
    if (mayHandOver && MayHandOver(uri, userGesture, FromBook("open " + uri)))
      holder_->CallAfter([this, uri] {
        Guarded([&] {
          if (events_.outsideLink) events_.outsideLink(uri);
        });
      });
    return PaneNavigation::kCancel;
  }
  PaneNavigation decision = PaneNavigation::kProceed;
  Guarded([&] {
    if (events_.navigating) decision = events_.navigating(uri);
  });
  if (decision == PaneNavigation::kProceed)
    Guarded([&] {
      EnsureAlias(uri);
      PlaceMissingPage(uri);
    });
  else
    NoteRefused(uri);
  // A page or frame led to a page the book lacks shows a notice naming it.
  if (decision == PaneNavigation::kProceed && AsciiLower(uri).rfind(kBookPrefix, 0) == 0)
    ExpectNavigation(uri);
  return decision;
}

void WebKitPane::QueueNewWindowRequest(const std::string& uri, bool userGesture) {
  // Not inside the engine's decision: the routing may navigate this view.
  const bool fromBook = FromBook("open " + uri);
  const bool handOver = MayHandOver(uri, userGesture, fromBook);
  // A command link in a new window runs only when the book asked for it,
  // gesture or not.
  const bool command = AsciiUpper(uri).find("#DO#") != std::string::npos;
  if (command && !fromBook) return;
  holder_->CallAfter(
      [this, uri, handOver] { Guarded([&] { OpenNewWindowRequest(uri, handOver); }); });
}

void WebKitPane::OpenNewWindowRequest(const std::string& address, bool handOver) {
  if (!view_ || address.empty()) return;
  if (IsBookAddress(address)) {
    webkit_web_view_load_uri(view_, address.c_str());
  } else if (handOver && events_.newWindowRequested) {
    events_.newWindowRequested(address);
  }
}

}  // namespace ebook
