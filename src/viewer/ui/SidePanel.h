#pragma once
// The side panel left of the pane: the search page, the contents page or,
// in a book with a keyword index, the Index page, shown by splitting the
// window's splitter and hidden by unsplitting it. Every page's close button
// closes it. In a book with an index, a row of buttons above the pages
// switches between them. The search and Index pages are made when first
// asked for: most readings never search, most books have no index, and
// their controls would cost the first page time.

#include <wx/panel.h>

#include <functional>

#include "navigation/ui/IndexPanel.h"
#include "search/ui/SearchPanel.h"

class wxSplitterWindow;

namespace ebook {

class ContentsPanel;

class SidePanel : public wxPanel {
 public:
  // `splitter` holds the pane alone until the panel is first shown.
  SidePanel(wxSplitterWindow* splitter, const BookImage& image, SearchPanel::Hooks searchHooks,
            IndexPanel::Hooks indexHooks);

  void ShowSearch() { ShowPage(Page::kSearch); }
  void ShowContents() { ShowPage(Page::kContents); }
  void ShowIndex() { ShowPage(Page::kIndex); }
  void Close();
  // The keyboard to the shown page: the search field, or the contents tree.
  void FocusShownPage();

  // Shows `keywords` in the Index page and the row that switches pages,
  // with buttons for the pages the book offers.
  void OfferIndex(std::vector<IndexKeyword> keywords, bool contents, bool search);

  // The search page, made now if it was not yet.
  SearchPanel& search();
  bool searchMade() const { return search_ != nullptr; }
  // Told once, when the search page has been made, so that the window can
  // give it its captions and names.
  void SetOnSearchMade(std::function<void(SearchPanel&)> made) { onSearchMade_ = std::move(made); }
  ContentsPanel& contents() const { return *contents_; }
  // The Index page, made now if it was not yet (a book with a keyword index
  // makes it at set-up, others never need it).
  IndexPanel& index();
  bool hasIndex() const;
  bool searchShown() const;
  bool contentsShown() const;
  bool indexShown() const;

  // The panel's width: while shown, as the reader dragged it; else the one
  // it opens with next.
  int width() const;
  void SetWidth(int width);

 private:
  enum class Page { kSearch, kContents, kIndex };
  void ShowPage(Page page);
  void MakeSearch();

  wxSplitterWindow* splitter_;
  const BookImage& image_;
  SearchPanel::Hooks searchHooks_;  // until the search page is made
  IndexPanel::Hooks indexHooks_;    // until the Index page is made
  std::function<void(SearchPanel&)> onSearchMade_;
  SearchPanel* search_ = nullptr;
  ContentsPanel* contents_ = nullptr;
  IndexPanel* index_ = nullptr;
  wxPanel* pageButtons_ = nullptr;  // null until OfferIndex
  int openingWidth_;
};

}  // namespace ebook
