#pragma once
// The side panel left of the pane: either the search page or the contents
// page, shown by splitting the window's splitter and hidden by unsplitting
// it. Both pages' close buttons close it.

#include <wx/panel.h>

#include "search/ui/SearchPanel.h"

class wxSplitterWindow;

namespace ebook {

class ContentsPanel;

class SidePanel : public wxPanel {
 public:
  // `splitter` holds the pane alone until the panel is first shown.
  SidePanel(wxSplitterWindow* splitter, const BookImage& image, SearchPanel::Hooks searchHooks);

  void ShowSearch() { ShowPage(false); }
  void ShowContents() { ShowPage(true); }
  void Close();
  // The keyboard to the shown page: the search field, or the contents tree.
  void FocusShownPage();

  SearchPanel& search() const { return *search_; }
  ContentsPanel& contents() const { return *contents_; }
  bool searchShown() const;
  bool contentsShown() const;

  // The panel's width: while shown, as the reader dragged it; else the one
  // it opens with next.
  int width() const;
  void SetWidth(int width);

 private:
  void ShowPage(bool contents);

  wxSplitterWindow* splitter_;
  SearchPanel* search_ = nullptr;
  ContentsPanel* contents_ = nullptr;
  int openingWidth_;
};

}  // namespace ebook
