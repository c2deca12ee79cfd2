#pragma once
// The side panel left of the pane: the search page, the contents page or,
// in a book with a keyword index, the Index page, shown by splitting the
// window's splitter and hidden by unsplitting it. Every page's close button
// closes it. In a book with an index, a row of buttons above the pages
// switches between them.

#include <wx/panel.h>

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

  SearchPanel& search() const { return *search_; }
  ContentsPanel& contents() const { return *contents_; }
  IndexPanel& index() const { return *index_; }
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

  wxSplitterWindow* splitter_;
  SearchPanel* search_ = nullptr;
  ContentsPanel* contents_ = nullptr;
  IndexPanel* index_ = nullptr;
  wxPanel* pageButtons_ = nullptr;  // null until OfferIndex
  int openingWidth_;
};

}  // namespace ebook
