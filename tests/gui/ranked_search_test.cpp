// The all-pages search in a real window of a book that asks for ranked
// results, and of one that does not: the order listed, each result's context
// in its tooltip, and in a ranked book a line of it under each caption, read
// out with the caption.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Viewer.h"

namespace ebook::gui {
namespace {

BookImage Book(const std::string& rank) {
  return MakeBook(SettingsText(Switches(test::AllButtons()), "A.HTM", "[search]\r\n" + rank),
                  {{"A.HTM", "<title>Home</title><p>lamp</p>"},
                   {"B.TXT", "lamp lamp lamp lamp"},
                   {"C.HTM", "<title>Keeper</title><p>lamp lamp and the long way up</p>"},
                   {"D.HTM", "<title>The Lamp</title><p>lamp</p>"}});
}

// The names listed after a search for `text`, space-separated.
std::string Search(Viewer& v, const std::string& text) {
  SearchPanel& panel = v.w().search();
  const int before = panel.searchesFinished();
  v.w().RunCommand(ToolbarCommand::Search);
  panel.queryField().ChangeValue(text);
  panel.StartSearch();
  EXPECT_TRUE(RunUntil([&] { return panel.searchesFinished() > before; }));
  std::string out;
  for (const std::string& name : panel.resultNames()) out += (out.empty() ? "" : " ") + name;
  return out;
}

// The object of role `role` named `name` at or below `object`.
AtkObject* FindAccessible(AtkObject* object, AtkRole role, const std::string& name) {
  const char* own = atk_object_get_name(object);
  if (atk_object_get_role(object) == role && own && name == own) return object;
  for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    AtkObject* found = child ? FindAccessible(child, role, name) : nullptr;
    if (child) g_object_unref(child);  // the window keeps its objects
    if (found) return found;
  }
  return nullptr;
}

// The accessible names of the results' items, in order.
std::vector<std::string> SpokenResults(MainWindow& w) {
  std::vector<std::string> names;
  AtkObject* tree =
      FindAccessible(gtk_widget_get_accessible(w.GetHandle()), ATK_ROLE_TREE, "Search results:");
  if (!tree) return names;
  for (int i = 0; i < atk_object_get_n_accessible_children(tree); ++i) {
    AtkObject* item = atk_object_ref_accessible_child(tree, i);
    const char* name = atk_object_get_name(item);
    names.push_back(name ? name : "");
    g_object_unref(item);
  }
  return names;
}

TEST(RankedSearch, TheBookChoosesTheOrder) {
  const struct {
    const char* rank;
    const char* listed;
  } cases[] = {
      {"rank=1", "D.HTM C.HTM A.HTM B.TXT"},  // title, then count, text files last
      {"rank=0", "A.HTM B.TXT C.HTM D.HTM"},  // container order
      {"", "A.HTM B.TXT C.HTM D.HTM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rank);
    Viewer v(Book(c.rank));
    ASSERT_TRUE(v.WaitAddress("ebook://pages/A.HTM"));
    EXPECT_EQ(Search(v, "LAMP"), c.listed);

    // Captions follow their pages, and each result's tooltip is its context.
    wxTreeCtrl& tree = v.w().search().resultsTree();
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie);
    for (const std::string& name : v.w().search().resultNames()) {
      ASSERT_TRUE(item.IsOk());
      wxTreeEvent ask(wxEVT_TREE_ITEM_GETTOOLTIP, &tree, item);
      tree.ProcessWindowEvent(ask);
      if (name == "C.HTM") {
        EXPECT_EQ(tree.GetItemText(item), "Keeper");
        EXPECT_EQ(ask.GetToolTip(), "lamp lamp and the long way up");
        // Under the caption only where the book ranks.
        const wxString line = v.w().search().resultsTree().ContextShown(item);
        if (c.rank == std::string("rank=1"))
          EXPECT_TRUE(line.StartsWith("lamp lamp and")) << line;
        else
          EXPECT_EQ(line, "");
      }
      if (name == "B.TXT") {
        EXPECT_EQ(tree.GetItemText(item), "B.TXT");
      }
      item = tree.GetNextChild(tree.GetRootItem(), cookie);
    }
  }
}

// Each row of a ranked book's results shows a line of the page's text under
// its title, cut around the match to the list's width when the search
// started, and a screen reader reads the two together.
// EBOOK_RESULTS_SHOT=FILE.png keeps a picture.
TEST(RankedSearch, RowsShowTheContextUnderTheCaption) {
  const std::string text =
      "Every night the keeper climbed the hundred steps of the tower to trim the wick of the lamp "
      "and wind the clockwork that turned the lens.";
  Viewer v(MakeBook(SettingsText(Switches(test::AllButtons()), "A.HTM", "[search]\r\nrank=1\r\n"),
                    {{"A.HTM", "<title>Home</title><p>The lamp room.</p>"},
                     {"B.HTM", "<title>Keeping the light</title><p>" + text + "</p>"},
                     {"C.TXT", "lamp oil and glass"}}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/A.HTM"));
  v.w().SetSize(1000, 600);
  ResultsTree& tree = v.w().search().resultsTree();
  // The captions and the lines under them; the widest line's width.
  const auto rows = [&](std::vector<std::string>& captions, std::vector<std::string>& lines) {
    captions.clear();
    lines.clear();
    int widest = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
         item = tree.GetNextChild(tree.GetRootItem(), cookie)) {
      captions.push_back(tree.GetItemText(item).utf8_string());
      lines.push_back(tree.ContextShown(item).utf8_string());
      widest = std::max(widest, tree.GetTextExtent(tree.ContextShown(item)).x);
    }
    return widest;
  };
  const std::string dots = "\xE2\x80\xA6";
  std::vector<std::string> captions, lines;
  std::size_t narrow = 0;
  for (const int width : {240, 480}) {
    SCOPED_TRACE(width);
    v.w().sidePanel().SetWidth(width);
    EXPECT_EQ(Search(v, "lamp"), "A.HTM B.HTM C.TXT");
    const int widest = rows(captions, lines);
    EXPECT_EQ(captions, (std::vector<std::string>{"Home", "Keeping the light", "C.TXT"}));
    EXPECT_EQ(lines[0], "The lamp room.");
    EXPECT_EQ(lines[2], "lamp oil and glass");
    // The long one: cut at words before and after the match, each cut marked.
    ASSERT_GT(lines[1].size(), 2 * dots.size());
    EXPECT_TRUE(lines[1].starts_with(dots) && lines[1].ends_with(dots)) << lines[1];
    const std::string inside = lines[1].substr(dots.size(), lines[1].size() - 2 * dots.size());
    EXPECT_NE(inside.find("lamp"), std::string::npos) << lines[1];
    EXPECT_NE(text.find(" " + inside + " "), std::string::npos) << lines[1];
    // It fits the list, and a wider list shows more.
    EXPECT_LE(widest, tree.GetClientSize().x - tree.GetIndent());
    EXPECT_GT(lines[1].size(), narrow);
    narrow = lines[1].size();
  }
  // Two lines a row: the rows stand twice as far apart as a caption is tall.
  wxTreeItemIdValue cookie;
  wxRect first, second;
  ASSERT_TRUE(tree.GetBoundingRect(tree.GetFirstChild(tree.GetRootItem(), cookie), first));
  ASSERT_TRUE(tree.GetBoundingRect(tree.GetNextChild(tree.GetRootItem(), cookie), second));
  EXPECT_GE(second.y - first.y, 2 * tree.GetCharHeight());
  EXPECT_EQ(SpokenResults(v.w()),
            (std::vector<std::string>{"Home, " + lines[0], "Keeping the light, " + lines[1],
                                      "C.TXT, " + lines[2]}));
  if (const char* shot = std::getenv("EBOOK_RESULTS_SHOT")) {
    v.w().sidePanel().SetWidth(240);
    EXPECT_EQ(Search(v, "lamp"), "A.HTM B.HTM C.TXT");
    RunUntil([] { return false; }, 800);
    EXPECT_EQ(std::system(("import -window root '" + std::string(shot) + "'").c_str()), 0);
  }
}

}  // namespace
}  // namespace ebook::gui
