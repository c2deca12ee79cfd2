#include "navigation/ContentsNavigator.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/AsciiText.h"
#include "common/LetterCase.h"
#include "container/BookImage.h"
#include "delivery/PageName.h"

namespace ebook {

namespace {

// How a node's page is compared with the page shown: by the page-name rule,
// so "B.HTM#SEC" is B.HTM's node and either spelling and any letter case of
// a name match.
std::string MatchKey(const ContentsNode& node) {
  return FoldedNameKey(PageNameFromPath(TrimControl(PageNameOf(node))));
}

}  // namespace

ContentsNavigator::ContentsNavigator(ContentsHost& host) : host_(host) {
  listenerId_ = tree_.AddSelectionListener([this](ContentsNode*) { OpenSelectedPage(); });
}

ContentsNavigator::~ContentsNavigator() { tree_.RemoveSelectionListener(listenerId_); }

void ContentsNavigator::OpenSelectedPage() {
  if (following_) return;
  // The selected node counts, not the one the event was raised for: a listener
  // before us may already have moved the selection on.
  heading_ = nullptr;
  if (const ContentsNode* node = tree_.Selected()) {
    const std::string name = PageNameOf(*node);
    if (!name.empty()) {
      currentPageText_ = name;
      openedPage_ = true;
      host_.Navigate(location_.AddressOf(TrimControl(name)));
    } else {
      heading_ = node;
      pageTextAtHeading_ = currentPageText_;
    }
  }
  host_.FocusContentsIfShown();
}

std::string ContentsNavigator::PageNameShown() const {
  // A text that still holds the page folder (one the link handler could not
  // take as the folder's) loses it; any other is relative to the folder or
  // the book already.
  return location_.WithoutPageFolder(currentPageText_);
}

void ContentsNavigator::SyncSelectionToShownPage() {
  try {
    const ContentsNode* selected = tree_.Selected();
    if (selected == nullptr) return;
    // A heading opens no page, so the page before it stays shown; syncing to
    // that page would send Next back to it and the reader could never step
    // past a heading. Only a page reached since (a followed link) counts.
    if (selected == heading_ && currentPageText_ == pageTextAtHeading_) return;
    const std::string wanted = FoldedNameKey(PageNameShown());
    // A heading has no page to be shown, so an empty name matches nothing.
    if (wanted.empty() || MatchKey(*selected) == wanted) return;
    // Every match is selected in turn, so the last one in reading order stays.
    for (std::size_t i = 0; i < tree_.Count(); ++i) {
      ContentsNode* node = tree_.NodeAt(i);
      if (node != nullptr && MatchKey(*node) == wanted) tree_.Select(node);
    }
  } catch (const std::exception&) {
    // Keeping the selection in step is a courtesy; a failure leaves it where
    // it got to.
  }
}

ContentsNode* ContentsNavigator::NodeForShownPage(std::string_view fragment) const {
  const ContentsNode* selected = tree_.Selected();
  // Stepped to a heading: the page before it stays shown (see the sync).
  if (selected != nullptr && selected == heading_ && currentPageText_ == pageTextAtHeading_)
    return nullptr;
  const std::string wanted = FoldedNameKey(PageNameShown());
  if (wanted.empty()) return nullptr;
  ContentsNode* lastMatch = nullptr;
  ContentsNode* lastExact = nullptr;
  ContentsNode* lastWhole = nullptr;  // a node for the whole page, without a fragment
  bool selectedMatches = false, selectedExact = false;
  for (std::size_t i = 0; i < tree_.Count(); ++i) {
    ContentsNode* node = tree_.NodeAt(i);
    if (node == nullptr || MatchKey(*node) != wanted) continue;
    const std::string nodeFragment = AddressFragment(TrimControl(PageNameOf(*node)));
    const bool exact = nodeFragment == fragment;
    lastMatch = node;
    if (exact) lastExact = node;
    if (nodeFragment.empty()) lastWhole = node;
    if (node == selected) {
      selectedMatches = true;
      selectedExact = exact;
    }
  }
  if (selectedExact) return tree_.Selected();
  if (lastExact != nullptr) return lastExact;
  if (selectedMatches) return tree_.Selected();
  return lastWhole != nullptr ? lastWhole : lastMatch;
}

bool ContentsNavigator::FollowShownPage(std::string pageText, std::string_view fragment) {
  const bool openedHere = std::exchange(openedPage_, false);
  currentPageText_ = std::move(pageText);
  ContentsNode* node = nullptr;
  try {
    node = NodeForShownPage(fragment);
  } catch (const std::exception&) {
    return openedHere;  // a courtesy, like the sync
  }
  if (node == nullptr) return openedHere;
  heading_ = nullptr;
  if (node == tree_.Selected()) return openedHere;
  following_ = true;
  try {
    tree_.Select(node);
  } catch (...) {
    following_ = false;
    throw;
  }
  following_ = false;
  return openedHere;
}

bool ContentsNavigator::IsShown(const ContentsNode& node) const {
  const std::string shown = PageNameShown();
  return !shown.empty() && FoldedNameKey(shown) == MatchKey(node);
}

void ContentsNavigator::StepForward() {
  if (tree_.empty()) return;
  SyncSelectionToShownPage();
  if (tree_.Selected() == nullptr) tree_.Select(tree_.First());
  if (const ContentsNode* from = tree_.Selected()) tree_.Select(tree_.Successor(*from));
  if (tree_.Selected() == nullptr) tree_.Select(tree_.First());
}

void ContentsNavigator::StepBack() {
  if (tree_.empty()) return;
  SyncSelectionToShownPage();
  if (tree_.Selected() == nullptr) tree_.Select(tree_.First());
  if (const ContentsNode* from = tree_.Selected()) tree_.Select(tree_.Predecessor(*from));
  if (tree_.Selected() == nullptr) tree_.Select(tree_.NodeAt(tree_.Count() - 1));
}

}  // namespace ebook
