/*
 * Keeps the pages in one vertical sizer and switches between them by showing one, hiding the
 * others and laying out anew. The contents page is made with the panel; search() and index() make
 * theirs on first call, moving the stored hooks into it. ShowPage is where the splitter is split
 * and Close where it is unsplit. openingWidth_ carries the width from one to the other.
 */
#include "viewer/ui/SidePanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "common/ui/FlatButton.h"
#include "navigation/ui/ContentsPanel.h"

namespace ebook {

namespace {

constexpr int kPanelBorder = 2;
constexpr int kInitialWidth = 240;

}  // namespace

SidePanel::SidePanel(wxSplitterWindow* splitter, const BookImage& image,
                     SearchPanel::Hooks searchHooks, IndexPanel::Hooks indexHooks)
    : wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxSize(kInitialWidth, -1), wxBORDER_NONE,
              "sidePanel"),
      splitter_(splitter),
      image_(image),
      searchHooks_(std::move(searchHooks)),
      indexHooks_(std::move(indexHooks)),
      openingWidth_(FromDIP(kInitialWidth)) {
  contents_ = new ContentsPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(contents_, 1, wxEXPAND | wxALL, kPanelBorder);
  SetSizer(sizer);
  contents_->closeButton().Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  // A wx child window is shown from the start, but the splitter is to hold the pane alone until
  // ShowPage splits it.
  Hide();
}

IndexPanel& SidePanel::index() {
  // The page is made once only, for making it moves indexHooks_ away.
  if (index_) return *index_;
  index_ = new IndexPanel(this, std::move(indexHooks_));
  // Right after the contents, in the sizer and for Tab.
  std::size_t after = 0;
  // Counts up to and including the contents page: with the search page made before it, the
  // contents are item 1 and the Index page goes in at 2; without, at 1.
  for (const wxSizerItem* item : GetSizer()->GetChildren()) {
    ++after;
    if (item->GetWindow() == contents_) break;
  }
  GetSizer()->Insert(after, index_, 1, wxEXPAND | wxALL, kPanelBorder);
  index_->MoveAfterInTabOrder(contents_);
  index_->closeButton().Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  return *index_;
}

bool SidePanel::hasIndex() const { return index_ && index_->hasIndex(); }

SearchPanel& SidePanel::search() {
  if (!search_) MakeSearch();
  return *search_;
}

void SidePanel::MakeSearch() {
  search_ = new SearchPanel(this, image_, std::move(searchHooks_));
  // First of the pages, as if made with them: below the row of page
  // buttons, and first for Tab.
  GetSizer()->Insert(pageButtons_ ? 1 : 0, search_, 1, wxEXPAND | wxALL, kPanelBorder);
  search_->MoveBeforeInTabOrder(contents_);
  search_->closeButton().Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  // Called last, when search_ is set and placed, so a callback that calls search() gets this page
  // and does not make another.
  if (onSearchMade_) onSearchMade_(*search_);
}

bool SidePanel::searchShown() const { return search_ && search_->IsShown(); }

bool SidePanel::contentsShown() const { return contents_->IsShown(); }

bool SidePanel::indexShown() const { return index_ && index_->IsShown(); }

void SidePanel::OfferIndex(std::vector<IndexKeyword> keywords, bool contents, bool search) {
  index().ShowIndex(std::move(keywords));
  // Without an index there is no row. A later call renews the keywords but keeps the row as first
  // made, whatever `contents` and `search` say then.
  if (!index_->hasIndex() || pageButtons_) return;
  pageButtons_ =
      new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "pageButtons");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const auto add = [&](const char* caption, const char* name, Page page) {
    auto* button = new wxButton(pageButtons_, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, name);
    button->Bind(wxEVT_BUTTON, [this, page](wxCommandEvent&) {
      ShowPage(page);
      // `this->` is needed: plain `search` is the bool parameter here.
      if (page == Page::kSearch) this->search().queryField().SetFocus();
    });
    row->Add(button, 1, wxEXPAND | wxRIGHT, kPanelBorder);
  };
  if (contents) add("Contents", "showContents", Page::kContents);
  add("Index", "showIndex", Page::kIndex);
  if (search) add("Search", "showSearch", Page::kSearch);
  pageButtons_->SetSizer(row);
  GetSizer()->Insert(0, pageButtons_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kPanelBorder);
  // Offered after the panel showed (the contents, at start).
  if (IsShown()) Layout();
}

void SidePanel::ShowPage(Page page) {
  contents_->Show(page == Page::kContents);
  // Made only when it is the page asked for; otherwise a search page that exists is just hidden.
  if (page == Page::kSearch || search_) search().Show(page == Page::kSearch);
  if (index_) index_->Show(page == Page::kIndex && index_->hasIndex());
  Show();
  // Unsplit, the splitter's only window is the pane.
  if (!splitter_->IsSplit())
    splitter_->SplitVertically(this, splitter_->GetWindow1(), openingWidth_);
  // A sizer gives hidden windows no room, so the space is shared out again after the switch,
  // before the page arranges its own content.
  Layout();
  if (page == Page::kContents) contents_->LayOut();
  if (page == Page::kSearch) search().LayOut();
  if (page == Page::kIndex && index_) {
    index_->LayOut();
    index_->FocusFilter();  // the reader asked for it to type a keyword
  }
}

void SidePanel::FocusShownPage() {
  if (searchShown())
    search_->queryField().SetFocus();
  else if (contentsShown())
    contents_->FocusTree();
  else if (indexShown())
    index_->FocusFilter();
}

int SidePanel::width() const {
  return splitter_->IsSplit() ? splitter_->GetSashPosition() : openingWidth_;
}

void SidePanel::SetWidth(int width) {
  // Kept even while split, though Close then replaces it by the sash position: set to 300 and
  // dragged to 350, the panel reopens at 350.
  openingWidth_ = width;
  if (splitter_->IsSplit()) splitter_->SetSashPosition(width);
}

void SidePanel::Close() {
  // It opens again as wide as the reader left it.
  if (splitter_->IsSplit()) openingWidth_ = splitter_->GetSashPosition();
  if (splitter_->IsSplit()) splitter_->Unsplit(this);
  Hide();
  // IsShown tells a window's own state, not its parent's: without hiding the pages too,
  // contentsShown() would stay true in a closed panel.
  contents_->Hide();
  if (search_) search_->Hide();
  if (index_) index_->Hide();
}

}  // namespace ebook
