#include "viewer/ui/SidePanel.h"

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
                     SearchPanel::Hooks searchHooks)
    : wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxSize(kInitialWidth, -1), wxBORDER_NONE,
              "sidePanel"),
      splitter_(splitter),
      openingWidth_(FromDIP(kInitialWidth)) {
  search_ = new SearchPanel(this, image, std::move(searchHooks));
  contents_ = new ContentsPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(search_, 1, wxEXPAND | wxALL, kPanelBorder);
  sizer->Add(contents_, 1, wxEXPAND | wxALL, kPanelBorder);
  SetSizer(sizer);
  search_->closeButton().Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  contents_->closeButton().Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  Hide();
}

bool SidePanel::searchShown() const { return search_->IsShown(); }

bool SidePanel::contentsShown() const { return contents_->IsShown(); }

void SidePanel::ShowPage(bool contents) {
  contents_->Show(contents);
  search_->Show(!contents);
  Show();
  // Unsplit, the splitter's only window is the pane.
  if (!splitter_->IsSplit())
    splitter_->SplitVertically(this, splitter_->GetWindow1(), openingWidth_);
  Layout();
  if (contents)
    contents_->LayOut();
  else
    search_->LayOut();
}

void SidePanel::FocusShownPage() {
  if (searchShown())
    search_->queryField().SetFocus();
  else if (contentsShown())
    contents_->FocusTree();
}

int SidePanel::width() const {
  return splitter_->IsSplit() ? splitter_->GetSashPosition() : openingWidth_;
}

void SidePanel::SetWidth(int width) {
  openingWidth_ = width;
  if (splitter_->IsSplit()) splitter_->SetSashPosition(width);
}

void SidePanel::Close() {
  // It opens again as wide as the reader left it.
  if (splitter_->IsSplit()) openingWidth_ = splitter_->GetSashPosition();
  if (splitter_->IsSplit()) splitter_->Unsplit(this);
  Hide();
  contents_->Hide();
  search_->Hide();
}

}  // namespace ebook
