// Opening contents pages, selection sync, and Next/Back in contents order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "navigation/ContentsNavigator.h"
#include "navigation/ContentsOutline.h"

namespace ebook {
namespace {

constexpr const char* kPrefix = "ebook://book/";

struct RecordingHost : ContentsHost {
  std::vector<std::string> navigations;
  int focusCalls = 0;
  void Navigate(const std::string& address) override { navigations.push_back(address); }
  void FocusContentsIfShown() override { ++focusCalls; }
};

class Paging : public ::testing::Test {
 protected:
  // Nodes are named by caption; events read "-" for no selection.
  Paging() {
    nav.tree().AddSelectionListener(
        [this](ContentsNode* n) { events.push_back(n ? std::string(n->caption()) : "-"); });
  }
  void Load(std::string_view outline) {
    nav.tree() = ParseContentsOutline(outline);
    nav.SetLocation(BookLocation::Protocol(kPrefix));
  }
  ContentsNode* Node(std::string_view caption) {
    for (std::size_t i = 0; i < nav.tree().Count(); ++i)
      if (nav.tree().NodeAt(i)->caption() == caption) return nav.tree().NodeAt(i);
    ADD_FAILURE() << "no node " << caption;
    return nullptr;
  }
  // Selects without recording, as if the reader had clicked earlier.
  void Start(std::string_view selected, std::string pageText) {
    if (!selected.empty()) nav.tree().Select(Node(selected));
    nav.SetCurrentPageText(std::move(pageText));
    events.clear();
    host.navigations.clear();
  }
  std::string SelectedCaption() {
    return nav.tree().Selected() ? std::string(nav.tree().Selected()->caption()) : "-";
  }

  RecordingHost host;
  ContentsNavigator nav{host};
  std::vector<std::string> events;
};

TEST_F(Paging, SelectingANodeOpensItsPage) {
  Load("Blanks\t ch1.htm \nHeading\n");
  nav.tree().AddTopLevel("No data");
  nav.SetCurrentPageText("BEFORE");

  nav.tree().Select(Node("Blanks"));
  EXPECT_EQ(host.navigations, std::vector<std::string>{"ebook://book/ch1.htm"});
  EXPECT_EQ(nav.currentPageText(), " ch1.htm ");  // exactly as stored
  nav.SetCurrentPageText("CH1.HTM");

  nav.tree().Select(Node("Heading"));
  nav.tree().Select(Node("No data"));
  nav.tree().Select(nullptr);
  EXPECT_EQ(host.navigations.size(), 1u);
  EXPECT_EQ(nav.currentPageText(), "CH1.HTM");
  EXPECT_EQ(host.focusCalls, 4);  // after every change, page or not
}

TEST_F(Paging, SyncFindsTheNodeOfThePageShown) {
  struct Case {
    const char* name;
    const char* selected;  // "" for none
    const char* pageText;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"already on it", "A", "A.HTM", {}},
      {"blanks and case in the node", "A", "SPACED.HTM", {"Spaced"}},
      {"two nodes, the later stays", "A", "DUP.HTM", {"Dup1", "Dup2"}},
      {"selected one of the duplicates", "Dup1", "DUP.HTM", {}},
      {"page not in the contents", "A", "ELSEWHERE.HTM", {}},
      {"nothing selected", "", "DUP.HTM", {}},
      // The text side folds too (a link's non-ASCII letters keep their case
      // in the page text).
      {"letter case of the text side", "A", "dup.htm", {"Dup1", "Dup2"}},
      {"a non-ASCII letter in another case", "A", "\xC3\xA9T\xC3\xA9.HTM", {"Ete"}},
      {"empty text matches no heading", "A", "", {}},
      // The page-name rule on the node side: its anchor or query, a "\\", and
      // either spelling of a non-ASCII name.
      {"a node with an anchor", "A", "B.HTM", {"Sec"}},
      {"a node with a backslash", "A", "SUB/C.HTM", {"Back"}},
      {"a windows-1252 node, a UTF-8 page text", "A", "CAF\xC3\xA9.HTM", {"Cafe"}},
      {"an escaped node", "A", "MY PAGE.HTM", {"Escaped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Load(
        "A\tA.HTM\nDup1\tdup.htm\nHeading\n  Spaced\t spaced.htm\t\nDup2\tDUP.HTM \n"
        "Sec\tb.htm#sec\nBack\tsub\\c.htm?x\nCafe\tcaf\xE9.htm\nEscaped\tmy%20page.htm\n"
        "Ete\t\xC3\x89T\xC3\x89.HTM\n");
    Start(c.selected, c.pageText);
    nav.SyncSelectionToShownPage();
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(Paging, FolderModeCutsThePageFolderFromTheText) {
  struct Case {
    const char* prefix;
    const char* text;
    const char* page;
  };
  const std::vector<Case> cases = {
      {"/tmp/TMP12345-6789/", "TMP/TMP12345-6789/CHAPTER1.HTM", "CHAPTER1.HTM"},
      {"/tmp/TMP12345-6789/", "X/TMP12345-6789/SUB/P.HTM", "SUB/P.HTM"},
      // A short folder name: the key reaches into the temporary path.
      {"/tmp/TMP1-2/", "TMP/TMP1-2/P.HTM", "P.HTM"},
      // Without the folder's name the text is already relative to the folder.
      {"/tmp/TMP12345-6789/", "SUB/REST.HTM", "SUB/REST.HTM"},
      {"/tmp/TMP12345-6789/", "TMP/TMP12345-6789/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    nav.SetLocation(BookLocation::Folder(c.prefix));
    nav.SetCurrentPageText(c.text);
    EXPECT_EQ(nav.PageNameShown(), c.page);
  }

  Load("One\tCHAPTER0.HTM\nTwo\tCHAPTER1.HTM\n");
  nav.SetLocation(BookLocation::Folder("/tmp/TMP12345-6789/"));
  Start("One", "TMP/TMP12345-6789/CHAPTER1.HTM");
  nav.SyncSelectionToShownPage();
  EXPECT_EQ(SelectedCaption(), "Two");
  EXPECT_EQ(host.navigations, std::vector<std::string>{"/tmp/TMP12345-6789/CHAPTER1.HTM"});
}

// The tree follows every page shown (a link, a search result, Back, a
// bookmark reopened: each is a page completed at an address): one selection
// at most, no page opened again, the focus left where it is.
TEST_F(Paging, FollowSelectsTheNodeOfEveryPageShown) {
  struct Case {
    const char* name;
    const char* selected;  // "" for none
    const char* pageText;
    const char* fragment;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"a listed page", "A", "C.HTM", "", {"C"}},
      {"already on it", "A", "A.HTM", "", {}},
      {"a page the contents do not list", "A", "ELSEWHERE.HTM", "", {}},
      {"nothing selected yet (a bookmark reopened)", "", "C.HTM", "", {"C"}},
      {"not a book page", "A", "", "", {}},
      {"the whole page, not its section", "A", "B.HTM", "", {"Chapter"}},
      {"an anchor the contents list", "A", "B.HTM", "sec", {"Sec"}},
      {"an anchor in another letter case is another anchor", "A", "B.HTM", "SEC", {"Chapter"}},
      {"an anchor the contents do not list", "A", "B.HTM", "other", {"Chapter"}},
      {"an unlisted anchor keeps the selected section", "Sec", "B.HTM", "other", {}},
      {"listed twice, one selected", "Dup1", "DUP.HTM", "", {}},
      {"listed twice, none selected", "A", "DUP.HTM", "", {"Dup2"}},
      {"a non-ASCII letter in another case", "A", "\xC3\xA9T\xC3\xA9.HTM", "", {"Ete"}},
      {"a windows-1252 node, a UTF-8 page text", "A", "CAF\xC3\xA9.HTM", "", {"Cafe"}},
      {"page text in lower case", "A", "c.htm", "", {"C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(
        "A\tA.HTM\nDup1\tdup.htm\nHeading\n  C\tc.htm\nChapter\tb.htm\n  Sec\tb.htm#sec\n"
        "Dup2\tDUP.HTM\nEte\t\xC3\x89T\xC3\x89.HTM\nCafe\tcaf\xE9.htm\n");
    Start(c.selected, "BEFORE.HTM");
    nav.FollowShownPage("", "");  // what the earlier choice opened has completed
    host.focusCalls = 0;
    EXPECT_FALSE(nav.FollowShownPage(c.pageText, c.fragment));  // the contents opened nothing
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(nav.currentPageText(), c.pageText);
    EXPECT_TRUE(host.navigations.empty());
    EXPECT_EQ(host.focusCalls, 0);
  }
}

// Following keeps the heading rule and the reading order: a heading stepped
// to stays while the page before it is shown, and Next goes on from the node
// the tree followed to.
TEST_F(Paging, FollowKeepsHeadingsAndPaging) {
  Load("P\tP.HTM\nH\nQ\tQ.HTM\nR\tR.HTM\nS\tS.HTM\n");
  Start("P", "P.HTM");
  nav.StepForward();
  ASSERT_EQ(SelectedCaption(), "H");
  nav.FollowShownPage("P.HTM", "");  // the same page again (a reload)
  EXPECT_EQ(SelectedCaption(), "H");
  nav.StepForward();
  EXPECT_EQ(SelectedCaption(), "Q");
  EXPECT_TRUE(nav.FollowShownPage("Q.HTM", ""));  // Q completes, opened by the contents
  EXPECT_EQ(SelectedCaption(), "Q");
  EXPECT_FALSE(nav.FollowShownPage("Q.HTM", ""));  // a reload is not

  // A link to R, then Back to Q: the tree follows both, and Next goes on
  // from Q.
  nav.FollowShownPage("R.HTM", "");
  EXPECT_EQ(SelectedCaption(), "R");
  nav.FollowShownPage("Q.HTM", "");
  EXPECT_EQ(SelectedCaption(), "Q");
  host.navigations.clear();
  nav.StepForward();
  EXPECT_EQ(host.navigations, std::vector<std::string>{std::string(kPrefix) + "R.HTM"});

  // Folder mode: the page folder is cut from the page text first.
  Load("One\tCHAPTER0.HTM\nTwo\tCHAPTER1.HTM\n");
  nav.SetLocation(BookLocation::Folder("/tmp/TMP12345-6789/"));
  Start("One", "");
  nav.FollowShownPage("TMP/TMP12345-6789/CHAPTER1.HTM", "");
  EXPECT_EQ(SelectedCaption(), "Two");
  EXPECT_TRUE(host.navigations.empty());
}

// Each step's selections in order, with the pages they open.
TEST_F(Paging, NextAndBackSequences) {
  using Step = std::function<void(ContentsNavigator&)>;
  const Step next = [](ContentsNavigator& n) { n.StepForward(); };
  const Step back = [](ContentsNavigator& n) { n.StepBack(); };
  const char* abc = "A\tA.HTM\n  A1\tA1.HTM\nB\tB.HTM\nC\tC.HTM\n";
  struct Case {
    const char* name;
    const char* outline;
    const char* selected;
    const char* pageText;
    Step step;
    std::vector<std::string> events;
    std::vector<std::string> opened;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"next", abc, "A", "A.HTM", next, {"A1"}, {"A1.HTM"}},
      {"next on the last wraps", abc, "C", "C.HTM", next, {"-", "A"}, {"A.HTM"}},
      {"back on the first wraps", abc, "A", "A.HTM", back, {"-", "C"}, {"C.HTM"}},
      {"back into a subtree", abc, "B", "B.HTM", back, {"A1"}, {"A1.HTM"}},
      {"next with nothing selected opens the second",
       abc, "", "", next, {"A", "A1"}, {"A.HTM", "A1.HTM"}},
      {"back with nothing selected opens the last",
       abc, "", "", back, {"A", "-", "C"}, {"A.HTM", "C.HTM"}},
      {"single node, next", "Only\tO.HTM\n", "Only", "O.HTM", next, {"-", "Only"}, {"O.HTM"}},
      {"single node, back", "Only\tO.HTM\n", "Only", "O.HTM", back, {"-", "Only"}, {"O.HTM"}},
      {"page shown not listed: from the selection", abc, "A1", "OTHER.HTM", next, {"B"},
       {"B.HTM"}},
      {"page listed twice: from the later",
       "A\tA.HTM\nD1\tD.HTM\nB\tB.HTM\nD2\tD.HTM\nE\tE.HTM\n", "A", "D.HTM", next,
       {"D1", "D2", "E"}, {"D.HTM", "D.HTM", "E.HTM"}},
      {"heading after P takes the selection, opens nothing",
       "P\tP.HTM\nH\nQ\tQ.HTM\n", "P", "P.HTM", next, {"H"}, {}},
      {"empty contents", "", "", "", next, {}, {}},
      {"empty contents, back", "", "", "", back, {}, {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Load(c.outline);
    Start(c.selected, c.pageText);
    c.step(nav);
    EXPECT_EQ(events, c.events);
    std::vector<std::string> opened;
    for (const auto& a : host.navigations) opened.push_back(a.substr(std::string(kPrefix).size()));
    EXPECT_EQ(opened, c.opened);
  }
}

// Stepping goes through a heading, not back to the page before it; Back from
// the heading returns to that page.
TEST_F(Paging, StepsPassHeadings) {
  Load("P\tP.HTM\nH\nQ\tQ.HTM\n");
  Start("P", "P.HTM");
  nav.StepForward();
  EXPECT_EQ(SelectedCaption(), "H");
  EXPECT_TRUE(host.navigations.empty());
  nav.StepForward();
  EXPECT_EQ(SelectedCaption(), "Q");
  EXPECT_EQ(host.navigations, std::vector<std::string>{std::string(kPrefix) + "Q.HTM"});

  Start("P", "P.HTM");
  nav.StepForward();
  nav.StepBack();
  EXPECT_EQ(SelectedCaption(), "P");
  EXPECT_EQ(host.navigations, std::vector<std::string>{std::string(kPrefix) + "P.HTM"});

  // A link followed while the heading is selected: stepping goes on from the
  // page it reached.
  Load("P\tP.HTM\nH\nQ\tQ.HTM\nR\tR.HTM\n");
  Start("P", "P.HTM");
  nav.StepForward();
  nav.SetCurrentPageText("Q.HTM");
  events.clear();
  nav.StepForward();
  EXPECT_EQ(events, (std::vector<std::string>{"Q", "R"}));
}

}  // namespace
}  // namespace ebook
