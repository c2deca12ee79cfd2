// What each source of a request may do: the book's pages and the contents
// run commands and open windows whatever started them; content that is not
// the book's reaches the desktop only through the reader's click in its own
// frame; dialogs a page asks for need the reader's click.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

enum class Source { kBookScript, kBookClick, kContents, kForeignScript, kForeignClick };
enum class Action { kOpenCommand, kOutsideLink, kNewWindow, kPrintDialog, kPrintCommand };

// The script of `action`, run from the book's page at `self` (an address).
std::string ActionScript(Action action, const std::string& self) {
  switch (action) {
    case Action::kOpenCommand:
      return "top.location.href = '" + self + "#DO#OPEN#https://example.org/open';";
    case Action::kOutsideLink:
      return "location.href = 'mailto:keeper@example.org';";
    case Action::kNewWindow:
      return "window.open('https://example.org/new');";
    case Action::kPrintDialog:
      return "print();";
    case Action::kPrintCommand:
      return "top.location.href = '" + self + "#DO#PRIN#';";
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

// A document filling its window that runs `script` a moment after loading,
// or at a click when `onClick`.
std::string Document(const std::string& script, bool onClick) {
  const std::string run = "function act() { " + script + " }";
  return "<html style='height:100%'><body style='height:100%;margin:0'><script>" + run +
         (onClick ? " document.onclick = act;"
                  : " onload = function () { setTimeout(act, 50); };") +
         "</script>page</body></html>";
}

// The book page for one case: the action in the page itself, or in a frame
// of a data: address (not the book's) covering the page.
std::string CasePage(Source source, Action action, const std::string& self) {
  const bool click = source == Source::kBookClick || source == Source::kForeignClick;
  const std::string body = Document(ActionScript(action, self), click);
  if (source == Source::kBookScript || source == Source::kBookClick) return body;
  return "<html><body><iframe src='data:text/html," + Escaped(body) +
         "' style='position:fixed;top:0;left:0;width:100%;height:100%;border:0'></iframe>"
         "</body></html>";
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
    {Source::kBookScript, Action::kPrintDialog, false},
    {Source::kBookScript, Action::kOutsideLink, true},
    {Source::kBookScript, Action::kPrintCommand, true},
    {Source::kBookScript, Action::kNewWindow, true},
    {Source::kContents, Action::kOpenCommand, true},
    {Source::kContents, Action::kPrintCommand, true},
    {Source::kForeignScript, Action::kOpenCommand, false},
    {Source::kForeignScript, Action::kOutsideLink, false},
    {Source::kForeignScript, Action::kNewWindow, false},
    {Source::kForeignScript, Action::kPrintDialog, false},
    {Source::kForeignScript, Action::kPrintCommand, false},
    {Source::kBookClick, Action::kPrintDialog, true},
    {Source::kForeignClick, Action::kOpenCommand, false},
    {Source::kForeignClick, Action::kOutsideLink, true},
    {Source::kForeignClick, Action::kPrintDialog, true},
    {Source::kForeignClick, Action::kNewWindow, true},
};

std::string PageName(std::size_t index) { return "CASE" + std::to_string(index) + ".HTM"; }

BookImage SourcesBook() {
  std::vector<std::pair<std::string, std::string>> pages = {
      {"INDEX.HTM", Document("", false)},
      {"XTOC.ORVC",
       WriteContentsStream(ParseContentsOutline("Open\tINDEX.HTM#DO#OPEN#https://example.org/open\n"
                                                "Print\tINDEX.HTM#DO#PRIN#\n"))}};
  for (std::size_t i = 0; i < std::size(kCases); ++i)
    pages.emplace_back(PageName(i), CasePage(kCases[i].source, kCases[i].action,
                                             std::string(kBookPrefix) + PageName(i)));
  return MakeBook(SettingsText(Switches({}), "INDEX.HTM",
                               "[cInfo]\r\ntitle=Sources\r\n[PFiles]\r\nUseTOC=1\r\n"),
                  std::move(pages));
}

TEST(Sources, EachSourceDoesWhatItMay) {
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  Viewer v(SourcesBook());
  PrintDialogWatch dialogs;
  ASSERT_TRUE(v.WaitAddress(std::string(kBookPrefix) + "INDEX.HTM"));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const SourceCase& c = kCases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    opened.clear();
    const int dialogsBefore = dialogs.seen();
    const std::string page = std::string(kBookPrefix) + PageName(i);
    if (c.source == Source::kContents) {
      ContentsTree& tree = v.w().contents().tree();
      tree.Select(nullptr);
      tree.Select(c.action == Action::kOpenCommand ? tree.First() : tree.NodeAt(1));
    } else {
      v.pane().Navigate(page);
      ASSERT_TRUE(v.WaitAddress(page));
      EXPECT_EQ(v.webkit().foreignContent(),
                c.source == Source::kForeignScript || c.source == Source::kForeignClick);
      if (c.source == Source::kBookClick || c.source == Source::kForeignClick) {
        ASSERT_TRUE(ClickInPage(v));
      }
    }
    auto happened = [&] {
      switch (c.action) {
        case Action::kPrintDialog:
          return dialogs.seen() > dialogsBefore;
        case Action::kPrintCommand:
          return v.webkit().printPreview() != nullptr;
        default:
          return !opened.empty();
      }
    };
    // What does not happen must not happen within a while either.
    EXPECT_EQ(RunUntil(happened, c.happens ? 10000 : 1500), c.happens);
    if (PrintPreview* preview = v.webkit().printPreview()) {
      preview->Destroy();
      ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() == nullptr; }));
    }
    if (c.happens && c.action == Action::kOpenCommand) {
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
  SetOpenHook({});
}

// A page's questions without the reader's click are answered "no" at once,
// and its timer opens no print dialog; the page goes on.
TEST(Sources, QuestionsWithoutAClickAreRefusedQuietly) {
  Viewer v(
      MakeBook(SettingsText(Switches({}), "INDEX.HTM"),
               {{"INDEX.HTM",
                 "<html><body><script>onload = function () { setTimeout(function () {"
                 " alert('a'); var answer = confirm('b'); print();"
                 " document.title = 'answered ' + answer; }, 50); };</script>x</body></html>"}}));
  PrintDialogWatch dialogs;
  ASSERT_TRUE(RunUntil([&] { return RunScript(v.view(), "document.title") == "answered false"; }));
  EXPECT_EQ(dialogs.seen(), 0);
}

// In folder mode the page folder's files are the book's pages: their scripts
// reach the desktop too.
TEST(Sources, FolderModePagesAreTheBooks) {
  std::vector<std::string> opened;
  SetOpenHook([&](const std::string& target, bool) { opened.push_back(target); });
  Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::FolderMode, '1'}}), "INDEX.HTM"),
                    {{"INDEX.HTM", Document("location.href = 'mailto:keeper@example.org';"
                                            " window.open('https://example.org/new');",
                                            false)}}));
  EXPECT_TRUE(RunUntil([&] { return opened.size() == 2; }, 10000));
  SetOpenHook({});
  EXPECT_FALSE(v.webkit().foreignContent());
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.org/new", "mailto:keeper@example.org"}));
}

}  // namespace
}  // namespace ebook::gui
