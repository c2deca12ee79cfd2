// What each source of a request may do: the book's pages and the contents
// run commands and open windows whatever started them; content that is not
// the book's reaches the desktop only through the reader's click in its own
// frame; dialogs the book's pages ask for are shown whatever started them,
// those of foreign frames need the reader's click.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "Viewer.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/gtk/PrintPreview.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "viewer/ui/SystemOpen.h"

namespace ebook::gui {
namespace {

// kForeignTimer: a foreign frame over the top half of the page tries again
// and again while the reader clicks the book's own text below it.
// kBookBesideForeign: the book's page asks while a foreign frame is shown.
enum class Source {
  kBookScript,
  kBookClick,
  kBookBesideForeign,
  kContents,
  kForeignScript,
  kForeignClick,
  kForeignTimer
};
enum class Action {
  kOpenCommand,
  kOutsideLink,
  kNewWindow,
  kPrintDialog,
  kPrintCommand,
  kNewWindowCommand,
  kQuestion,
  kLinkClick,
  kLinkEvent,
  kForgedNewWindow
};

// The script of `action`; `book` holds the address of the book's page.
std::string ActionScript(Action action) {
  switch (action) {
    case Action::kOpenCommand:
      return "top.location.href = book + '#DO#OPEN#https://example.org/open';";
    case Action::kOutsideLink:
      return "location.href = 'mailto:keeper@example.org';";
    case Action::kNewWindow:
      return "window.open('https://example.org/new');";
    case Action::kPrintDialog:
      return "print();";
    case Action::kPrintCommand:
      return "top.location.href = book + '#DO#PRIN#';";
    case Action::kNewWindowCommand:
      return "window.open(book + '#DO#OPEN#https://example.org/open');";
    case Action::kQuestion:
      return "confirm('question');";
    case Action::kLinkClick:
      return "var a = document.createElement('a'); a.href = 'mailto:keeper@example.org';"
             " a.click();";
    case Action::kLinkEvent:
      return "var a = document.createElement('a'); a.href = 'mailto:keeper@example.org';"
             " a.dispatchEvent(new MouseEvent('click'));";
    case Action::kForgedNewWindow:
      // Tells of the request as the book's own pages do, in its own document
      // and in the book's.
      return "var told = {detail: 'open https://example.org/new'};"
             " document.dispatchEvent(new CustomEvent('ebook-asks', told));"
             " try { top.document.dispatchEvent(new CustomEvent('ebook-asks', told)); }"
             " catch (e) {} window.open('https://example.org/new');";
  }
  return "";
}

// Every byte but letters and digits escaped, for a data: address.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

enum class Start { kLoad, kClick, kRepeat };

// A document filling its window that runs `script` a moment after loading, at
// a click, or every 100 ms.
std::string Document(const std::string& script, Start start, const std::string& frame = "") {
  const char* run = "";
  switch (start) {
    case Start::kLoad:
      run = " onload = function () { setTimeout(act, 50); };";
      break;
    case Start::kClick:
      run = " document.onclick = act;";
      break;
    case Start::kRepeat:
      run = " setInterval(act, 100);";
      break;
  }
  return "<html style='height:100%'><body style='height:100%;margin:0'><script>function act() { " +
         script + " }" + run + "</script>page" + frame + "</body></html>";
}

// The book page for one case: the action in the page itself, or in a frame
// of a data: address (not the book's) over the page, which the page tells its
// own address.
std::string CasePage(Source source, Action action) {
  const std::string book = "var book = location.href.split('#')[0];";
  switch (source) {
    case Source::kBookScript:
      return Document(book + ActionScript(action), Start::kLoad);
    case Source::kBookClick:
      return Document(book + ActionScript(action), Start::kClick);
    case Source::kBookBesideForeign:
      return Document(book + ActionScript(action), Start::kLoad,
                      "<iframe src='data:text/html,quiet'></iframe>");
    default:
      break;
  }
  const Start start = source == Source::kForeignClick   ? Start::kClick
                      : source == Source::kForeignTimer ? Start::kRepeat
                                                        : Start::kLoad;
  const std::string height = source == Source::kForeignTimer ? "50%" : "100%";
  const std::string frame =
      "<iframe id=f style='position:fixed;top:0;left:0;width:100%;height:" + height +
      ";border:0'></iframe><script>document.getElementById('f').src = 'data:text/html,' + "
      "encodeURIComponent('<script>var book = ' + JSON.stringify(location.href.split('#')[0]) + "
      "';</scr' + 'ipt>' + decodeURIComponent('" +
      Escaped(Document(ActionScript(action), start)) + "'));</script>";
  return Document("", Start::kLoad, frame);
}

// Ends every print dialog the engine opens and counts them, while it lives.
// The dialog runs a loop of its own, inside the engine's call: the watch is a
// source of the toolkit's main context, which that loop runs too.
class PrintDialogWatch {
 public:
  PrintDialogWatch() { source_ = g_timeout_add(20, &PrintDialogWatch::Check, this); }
  ~PrintDialogWatch() { g_source_remove(source_); }
  PrintDialogWatch(const PrintDialogWatch&) = delete;
  PrintDialogWatch& operator=(const PrintDialogWatch&) = delete;
  int seen() const { return seen_; }

 private:
  static gboolean Check(gpointer p) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
      if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
          std::string(G_OBJECT_TYPE_NAME(item->data)) == "GtkPrintUnixDialog") {
        gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_CANCEL);
        ++static_cast<PrintDialogWatch*>(p)->seen_;
      }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
  }
  guint source_ = 0;
  int seen_ = 0;
};

struct SourceCase {
  Source source;
  Action action;
  bool happens;
};

// Runs in this order: no click of the reader's may be recent when a case
// without one starts.
const SourceCase kCases[] = {
    {Source::kBookScript, Action::kOpenCommand, true},
    // Cases that do nothing for a while keep the hand-over limit from running out.
    {Source::kForeignScript, Action::kOpenCommand, false},
    {Source::kBookScript, Action::kOutsideLink, true},
    {Source::kBookScript, Action::kPrintCommand, true},
    {Source::kBookScript, Action::kNewWindow, true},
    {Source::kContents, Action::kOpenCommand, true},
    {Source::kContents, Action::kPrintCommand, true},
    {Source::kForeignScript, Action::kOutsideLink, false},
    {Source::kForeignScript, Action::kNewWindow, false},
    {Source::kForeignScript, Action::kPrintDialog, false},
    {Source::kForeignScript, Action::kPrintCommand, false},
    {Source::kForeignScript, Action::kNewWindowCommand, false},
    {Source::kBookScript, Action::kNewWindowCommand, true},
    {Source::kBookScript, Action::kPrintDialog, true},
    {Source::kBookScript, Action::kQuestion, true},
    {Source::kBookScript, Action::kLinkClick, true},
    {Source::kForeignScript, Action::kQuestion, false},
    {Source::kForeignScript, Action::kLinkClick, false},
    {Source::kForeignScript, Action::kForgedNewWindow, false},
    {Source::kBookBesideForeign, Action::kNewWindow, true},
    {Source::kBookBesideForeign, Action::kPrintDialog, true},
    {Source::kBookBesideForeign, Action::kQuestion, true},
    // A script setting the location cannot tell of it: beside a foreign
    // frame it is taken as foreign.
    {Source::kBookBesideForeign, Action::kOutsideLink, false},
    {Source::kBookBesideForeign, Action::kLinkClick, true},
    {Source::kForeignScript, Action::kLinkEvent, false},
    {Source::kBookBesideForeign, Action::kLinkEvent, true},
    {Source::kBookBesideForeign, Action::kNewWindowCommand, true},
    {Source::kBookClick, Action::kPrintDialog, true},
    {Source::kForeignClick, Action::kOpenCommand, false},
    {Source::kForeignClick, Action::kOutsideLink, true},
    {Source::kForeignClick, Action::kPrintDialog, true},
    {Source::kForeignClick, Action::kNewWindow, true},
    {Source::kForeignClick, Action::kNewWindowCommand, false},
    {Source::kForeignTimer, Action::kOpenCommand, false},
    {Source::kForeignTimer, Action::kOutsideLink, false},
    {Source::kForeignTimer, Action::kNewWindow, false},
};

std::string PageName(std::size_t index) { return "CASE" + std::to_string(index) + ".HTM"; }

BookImage SourcesBook(char folderMode) {
  std::vector<std::pair<std::string, std::string>> pages = {
      {"INDEX.HTM", Document("", Start::kLoad)},
      {"XTOC.ORVC",
       WriteContentsStream(ParseContentsOutline("Open\tINDEX.HTM#DO#OPEN#https://example.org/open\n"
                                                "Print\tINDEX.HTM#DO#PRIN#\n"))}};
  for (std::size_t i = 0; i < std::size(kCases); ++i)
    pages.emplace_back(PageName(i), CasePage(kCases[i].source, kCases[i].action));
  return MakeBook(SettingsText(Switches({{DataSwitch::FolderMode, folderMode}}), "INDEX.HTM",
                               "[cInfo]\r\ntitle=Sources\r\n[PFiles]\r\nUseTOC=1\r\n"),
                  std::move(pages));
}

// Answers every script dialog as the reader would ("yes") and counts them.
gboolean AnswerDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer count) {
  ++*static_cast<int*>(count);
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

// Runs case `i` in `v` and tells whether its action happened; `questions`
// counts the page's questions shown.
bool RunCase(Viewer& v, std::size_t i, const std::vector<std::string>& opened,
             const PrintDialogWatch& dialogs, const int& questions) {
  const SourceCase& c = kCases[i];
  const int dialogsBefore = dialogs.seen();
  const int questionsBefore = questions;
  if (c.source == Source::kContents) {
    ContentsTree& tree = v.w().contents().tree();
    // The contents arrive after the first page: the reader clicks what is shown.
    EXPECT_TRUE(RunUntil([&] { return tree.Count() == 2; }, 10000));
    tree.Select(nullptr);
    tree.Select(c.action == Action::kOpenCommand ? tree.First() : tree.NodeAt(1));
  } else {
    v.pane().Navigate(v.w().location().prefix() + PageName(i));
    EXPECT_TRUE(v.WaitAddress(PaneAddressOf(v.w().location().prefix() + PageName(i))));
    const bool foreign = c.source != Source::kBookScript && c.source != Source::kBookClick;
    // The frame is made by the page's script: it may report after the page.
    EXPECT_EQ(RunUntil([&] { return v.webkit().foreignContent(); }, foreign ? 10000 : 0), foreign);
    if (c.source == Source::kBookClick || c.source == Source::kForeignClick) {
      EXPECT_TRUE(ClickInPage(v));
    }
    // The reader works in the book's text while the frame keeps asking.
    for (int click = 0; c.source == Source::kForeignTimer && click < 3; ++click)
      EXPECT_TRUE(ClickInPage(v));
  }
  auto happened = [&] {
    switch (c.action) {
      case Action::kPrintDialog:
        return dialogs.seen() > dialogsBefore;
      case Action::kPrintCommand:
        return v.webkit().printPreview() != nullptr;
      case Action::kQuestion:
        return questions > questionsBefore;
      default:
        return !opened.empty();
    }
  };
  // What does not happen must not happen within a while either.
  const bool done = RunUntil(happened, c.happens ? 10000 : 1500);
  if (PrintPreview* preview = v.webkit().printPreview()) {
    preview->Destroy();
    EXPECT_TRUE(RunUntil([&] { return v.webkit().printPreview() == nullptr; }));
  }
  return done;
}

// A book page's own questions and print dialog are shown whatever started
// them (here a timer), and a storm of them is held to a few. Before the
// table below: run after it, in the same process, the engine's UI side now
// and then crashed here (also before the table grew).
TEST(Sources, TheBooksQuestionsAreAskedAndAStormHeld) {
  Viewer v(
      MakeBook(SettingsText(Switches({}), "INDEX.HTM"),
               {{"INDEX.HTM",
                 "<html><body><script>onload = function () { setTimeout(function () {"
                 " var answer = confirm('b'); alert('a'); print();"
                 " for (var i = 0; i < 20; i++) alert('storm');"
                 " document.title = 'answered ' + answer; }, 50); };</script>x</body></html>"}}));
  int questions = 0;
  g_signal_connect(v.view(), "script-dialog", G_CALLBACK(AnswerDialog), &questions);
  PrintDialogWatch dialogs;
  // Read from the view, not asked of the page: a script sent while the print
  // dialog holds the page up would wait for the dialog, and the dialog, run
  // inside the engine's call, for the script.
  ASSERT_TRUE(RunUntil([&] {
    const gchar* title = webkit_web_view_get_title(v.view());
    return title && std::string(title) == "answered true";
  }));
  EXPECT_TRUE(RunUntil([&] { return dialogs.seen() == 1; }));
  EXPECT_GE(questions, 2);
  EXPECT_LE(questions, 5) << "the storm of twenty alerts is held";
  g_signal_handlers_disconnect_by_func(v.view(), reinterpret_cast<gpointer>(AnswerDialog),
                                       &questions);
}

TEST(Sources, EachSourceDoesWhatItMay) {
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  for (const char folder : {'0', '1'}) {
    SCOPED_TRACE(std::string("folder mode switch = ") + folder);
    Viewer v(SourcesBook(folder));
    PrintDialogWatch dialogs;
    int questions = 0;
    g_signal_connect(v.view(), "script-dialog", G_CALLBACK(AnswerDialog), &questions);
    ASSERT_TRUE(v.WaitAddress(PaneAddressOf(v.w().location().prefix() + "INDEX.HTM")));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      SCOPED_TRACE("case " + std::to_string(i));
      opened.clear();
      EXPECT_EQ(RunCase(v, i, opened, dialogs, questions), kCases[i].happens);
      const Action action = kCases[i].action;
      if (kCases[i].happens &&
          (action == Action::kOpenCommand || action == Action::kNewWindowCommand)) {
        EXPECT_EQ(opened, std::vector<std::string>{"HTTPS://EXAMPLE.ORG/OPEN"});
      }
    }
    // The contents run their command over a page that is not the book's too.
    opened.clear();
    v.pane().Navigate("data:text/html,elsewhere");
    ASSERT_TRUE(v.WaitAddress("data:text/html,elsewhere"));
    v.w().contents().tree().Select(nullptr);
    v.w().contents().tree().Select(v.w().contents().tree().First());
    EXPECT_TRUE(RunUntil([&] { return !opened.empty(); }, 10000));
    g_signal_handlers_disconnect_by_func(v.view(), reinterpret_cast<gpointer>(AnswerDialog),
                                         &questions);
  }
  SetOpenHook({});
}

// In folder mode the page folder's files are the book's pages: their scripts
// reach the desktop too.
TEST(Sources, FolderModePagesAreTheBooks) {
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::FolderMode, '1'}}), "INDEX.HTM"),
                    {{"INDEX.HTM", Document("location.href = 'mailto:keeper@example.org';"
                                            " window.open('https://example.org/new');",
                                            Start::kLoad)}}));
  EXPECT_TRUE(RunUntil([&] { return opened.size() == 2; }, 10000));
  SetOpenHook({});
  EXPECT_FALSE(v.webkit().foreignContent());
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.org/new", "mailto:keeper@example.org"}));
}

}  // namespace
}  // namespace ebook::gui
