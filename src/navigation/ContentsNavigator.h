#pragma once
// Opening contents pages, keeping the contents selection on the page shown,
// and stepping through the book in contents order. Works on the ContentsTree model
// only; the window is reached through ContentsHost.

#include <string>
#include <string_view>

#include "delivery/BookLocation.h"
#include "navigation/ContentsTree.h"

namespace ebook {

class ContentsHost {
 public:
  virtual ~ContentsHost() = default;
  // Sends the browser pane to an address.
  virtual void Navigate(const std::string& address) = 0;
  // Runs after every selection change has been handled, page or not: the
  // window gives the contents tree the keyboard focus when a page has loaded
  // and the contents panel shows.
  virtual void FocusContentsIfShown() {}
};

class ContentsNavigator {
 public:
  // Listens to the tree's selection for as long as the navigator lives.
  explicit ContentsNavigator(ContentsHost& host);
  ~ContentsNavigator();
  ContentsNavigator(const ContentsNavigator&) = delete;
  ContentsNavigator& operator=(const ContentsNavigator&) = delete;

  ContentsTree& tree() { return tree_; }
  const ContentsTree& tree() const { return tree_; }

  // Where the pages are: it makes the addresses the navigator opens.
  void SetLocation(BookLocation location) { location_ = std::move(location); }
  const BookLocation& location() const { return location_; }

  // The page part of the latest navigation's address (see LinkCommands).
  const std::string& currentPageText() const { return currentPageText_; }
  void SetCurrentPageText(std::string text) { currentPageText_ = std::move(text); }

  // Selection-change handler: opens the selected node's page, if it has one.
  void OpenSelectedPage();
  // Selects the node whose page is the one shown (the last such node in
  // reading order). Nothing happens when no node is selected.
  void SyncSelectionToShownPage();
  // A page has completed in the pane: `pageText` is its page text (as
  // LinkCommands makes it), `fragment` its address's fragment (decoded,
  // without "#"). Selects the node NodeForShownPage picks without opening
  // its page again and without moving the keyboard focus; the window's tree
  // mirrors the selection and scrolls to it. True when the contents opened
  // the page (the reader chose it there, or Next or Back in contents order):
  // only then does the tree take back the focus the loading page took.
  bool FollowShownPage(std::string pageText, std::string_view fragment);
  // The node the page shown selects, or null to leave the selection as it
  // is (a page the contents do not list, or a heading stepped to while the
  // page before it is still shown). Of the nodes listing the page: one whose
  // fragment is `fragment` ("" for none), the selected one first; else the
  // selected node; else the last one for the whole page (no fragment) in
  // reading order; else the last one.
  ContentsNode* NodeForShownPage(std::string_view fragment) const;

  // Next and previous node in reading order, wrapping at both ends.
  void StepForward();
  void StepBack();

  // The page name SyncSelectionToShownPage looks for, taken from the current page text.
  std::string PageNameShown() const;
  // True when `node`'s page is the page shown (by the page-name rule).
  bool IsShown(const ContentsNode& node) const;

 private:
  ContentsHost& host_;
  ContentsTree tree_;
  int listenerId_ = 0;
  BookLocation location_;
  std::string currentPageText_;
  // The heading selected last and the page text when it was selected: while
  // both hold, the page shown is the one before the heading, and stepping
  // goes on from the heading instead of back to that page.
  const ContentsNode* heading_ = nullptr;
  std::string pageTextAtHeading_;
  // Set while FollowShownPage selects: the page is already shown.
  bool following_ = false;
  // Set when a selection opened a page, until the next page completes.
  bool openedPage_ = false;
};

}  // namespace ebook
