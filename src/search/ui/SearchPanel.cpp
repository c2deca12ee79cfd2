#include "search/ui/SearchPanel.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "common/ui/PanelParts.h"
#include "common/ui/UserMessages.h"
#include "settings/BookSettings.h"

namespace ebook {

namespace {

constexpr int kStatusHeight = 18;
constexpr int kFindInPageWidth = 105;
constexpr int kSearchButtonWidth = 59;
constexpr int kButtonHeight = 17;
// The first slice of results listed (see ListSlice).
constexpr std::size_t kFirstSlice = 100;

}  // namespace

// The order matters: BindEvents and LayOut dereference what MakeControls creates. The panel starts
// hidden.
SearchPanel::SearchPanel(wxWindow* parent, const BookImage& image, Hooks hooks)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "search"),
      hooks_(std::move(hooks)),
      sliceSize_(kFirstSlice) {
  MakeControls();
  BindEvents();
  // Progress is read from the member because the hooks parameter has already been moved from.
  // SearchResults is a private base, so this conversion works only inside the class.
  job_ =
      std::make_unique<SearchJob>(image, static_cast<SearchResults&>(*this), hooks_.searchProgress);
  Hide();
  LayOut();
}

SearchPanel::~SearchPanel() {
  // The job's worker goes before the controls it reports to.
  job_.reset();
}

void SearchPanel::MakeControls() {
  title_ = MakeBoldCaption(this, "Search", wxPoint(16, 8));
  closeButton_ = MakeCloseButton(this, "closeSearch", wxPoint(214, 2));
  rules_[0] = new wxStaticLine(this, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  rules_[1] = new wxStaticLine(this, wxID_ANY, wxPoint(8, 80), wxSize(218, 2));
  rules_[2] = new wxStaticLine(this, wxID_ANY, wxPoint(8, 152), wxSize(218, 2));
  pageCaption_ = new wxStaticText(this, wxID_ANY, "Search current page:", wxPoint(8, 32));
  findInPageButton_ = new wxButton(this, wxID_ANY, "Search this page", wxPoint(8, 56),
                                   wxSize(kFindInPageWidth, kButtonHeight), wxBU_EXACTFIT,
                                   wxDefaultValidator, "findInPage");
  queryCaption_ = new wxStaticText(this, wxID_ANY, "Search all pages for:", wxPoint(8, 88));
  queryField_ = new wxTextCtrl(this, wxID_ANY, "", wxPoint(8, 104), wxSize(221, 21),
                               wxTE_PROCESS_ENTER, wxDefaultValidator, "query");
  searchButton_ =
      new wxButton(this, wxID_ANY, "", wxPoint(170, 128), wxSize(kSearchButtonWidth, kButtonHeight),
                   wxBU_EXACTFIT, wxDefaultValidator, "searchAllPages");
  resultsCaption_ = new wxStaticText(this, wxID_ANY, "Search results:", wxPoint(8, 166));
  resultsTree_ = new ResultsTree(this, wxPoint(0, 185), wxSize(236, 180));
  resultsTree_->SetIndent(19);
  resultsTree_->AddRoot("");
  contextText_ = new wxStaticText(this, wxID_ANY, "", wxPoint(8, 300), wxSize(218, 48),
                                  wxST_NO_AUTORESIZE, "context");
  statusStrip_ = new wxPanel(this, wxID_ANY, wxPoint(0, 365), wxSize(236, kStatusHeight),
                             wxBORDER_NONE, "status");
  statusText_ = new wxStaticText(statusStrip_, wxID_ANY, "", wxPoint(8, 3));
}

void SearchPanel::BindEvents() {
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayOut();
  });
  findInPageButton_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
    // The caption comes from the settings; the button grows to hold it.
    const int width = std::max(kFindInPageWidth, findInPageButton_->GetBestSize().x);
    if (findInPageButton_->GetSize().x != width) LayOut();
  });
  findInPageButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (hooks_.findInPage) hooks_.findInPage();
  });
  searchButton_->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { Guarded([this] { StartSearch(); }); });
  queryField_->Bind(wxEVT_CHAR, &SearchPanel::OnQueryChar, this);
  // Where the toolkit turns Enter into this event without a key event first.
  queryField_->Bind(wxEVT_TEXT_ENTER,
                    [this](wxCommandEvent&) { Guarded([this] { StartSearch(); }); });
  resultsTree_->Bind(wxEVT_LEFT_DOWN, &SearchPanel::OnTreeLeftDown, this);
  resultsTree_->Bind(wxEVT_LEFT_UP, &SearchPanel::OnTreeLeftUp, this);
  resultsTree_->Bind(wxEVT_TREE_KEY_DOWN, &SearchPanel::OnTreeKey, this);
  resultsTree_->Bind(wxEVT_IDLE, &SearchPanel::OnIdle, this);
  // A result's context in its tooltip too, for a list too narrow to read it.
  resultsTree_->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) {
    if (const auto index = IndexOf(event.GetItem()); index && *index < contexts_.size())
      event.SetToolTip(CaptionText(contexts_[*index].text));
  });
  resultsTree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
    event.Skip();
    ShowContext();
  });
}

void SearchPanel::OnQueryChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
    event.Skip();
    return;
  }
  // Enter is taken: it searches, and the field never sees it.
  Guarded([this] { StartSearch(); });
}

// Final for this panel: without a job, StartSearch returns at once. A second call does nothing
// more.
void SearchPanel::EndSearching() {
  job_.reset();
  if (!searching_) return;
  // A search cut short leaves the controls usable.
  searching_ = false;
  // Dropped so that no later idle turn goes on listing results of the abandoned search.
  unlisted_.clear();
  endedWith_.reset();
  searchButton_->Enable();
  SetCursor(savedCursor_);
}

void SearchPanel::SetCaptions(const BookSettings& settings, const wxString& searchButtonCaption) {
  RelabelBoldCaption(*title_, ToWx(settings.texts.search));
  foundText_ = settings.texts.found;
  pageCaption_->SetLabel(ToWx(settings.searchTexts[0]));
  findInPageButton_->SetLabel(ToWx(settings.searchTexts[1]));
  queryCaption_->SetLabel(ToWx(settings.searchTexts[2]));
  searchButton_->SetLabel(searchButtonCaption);
  resultsCaption_->SetLabel(ToWx(settings.searchTexts[3]));
  closeButton_->SetToolTip(ToWx(settings.searchTexts[4]));
  ranked_ = settings.searchRanked;
  resultsTree_->ShowContexts(ranked_);
  LayOut();
}

void SearchPanel::LayOut() {
  const wxSize size = GetClientSize();
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  // Top to bottom, each row at its designed top or, where the rows above
  // it came out taller than designed (a larger font, a toolkit whose
  // controls need more room), the designed gap below them; each control at
  // least as tall as designed and as its toolkit needs.
  int bottom = 0;
  const auto row = [&bottom](int designedTop, int gap, int height) {
    const int top = std::max(designedTop, bottom + gap);
    bottom = top + height;
    return top;
  };
  const auto tall = [](wxWindow* control, int designed) {
    return std::max(designed, control->GetBestSize().y);
  };
  // A caption as large as its text, within the panel.
  const auto caption = [&](wxStaticText* text, int designedTop, int gap) {
    const wxSize best = text->GetBestSize();
    text->SetSize(8, row(designedTop, gap, std::max(best.y, 13)),
                  std::min(best.x, std::max(w - 10, 1)), best.y);
  };
  closeButton_->SetSize(w - 22, 2, 20, 17);
  wxClientDC dc(title_);
  dc.SetFont(title_->GetFont());
  const wxSize titleSize = dc.GetTextExtent(title_->GetLabel()) + wxSize(4, 2);
  title_->SetSize(16, 8, titleSize.x, titleSize.y);
  bottom = std::max(8 + titleSize.y, 2 + 17);
  const int lineWidth = std::max(w - 18, 1);
  rules_[0]->SetSize(8, row(24, 3, 2), lineWidth, 2);
  caption(pageCaption_, 32, 6);
  const int findHeight = tall(findInPageButton_, kButtonHeight);
  const int findWidth = std::max(kFindInPageWidth, findInPageButton_->GetBestSize().x);
  findInPageButton_->SetSize(8, row(56, 11, findHeight), findWidth, findHeight);
  rules_[1]->SetSize(8, row(80, 7, 2), lineWidth, 2);
  caption(queryCaption_, 88, 6);
  const int fieldHeight = tall(queryField_, 21);
  queryField_->SetSize(8, row(104, 3, fieldHeight), std::max(w - 15, 1), fieldHeight);
  // Kept 7 pixels from the right edge, at least as wide as designed.
  const int buttonWidth = std::max(kSearchButtonWidth, searchButton_->GetBestSize().x);
  const int buttonHeight = tall(searchButton_, kButtonHeight);
  searchButton_->SetSize(w - 7 - buttonWidth, row(128, 3, buttonHeight), buttonWidth, buttonHeight);
  rules_[2]->SetSize(8, row(152, 7, 2), lineWidth, 2);
  caption(resultsCaption_, 166, 12);
  const int resultsTop = row(185, 6, 0);
  // Three lines for the selected result's context, between the list and
  // the status strip.
  const int statusHeight = std::max(kStatusHeight, statusText_->GetBestSize().y + 3);
  const int contextHeight = 3 * GetCharHeight() + 6;
  const int contextTop = std::max(h - statusHeight - contextHeight, resultsTop + 1);
  resultsTree_->SetSize(0, resultsTop, w, std::max(contextTop - resultsTop, 1));
  contextText_->SetSize(8, contextTop + 2, std::max(w - 12, 1), contextHeight - 4);
  WrapContext();
  statusStrip_->SetSize(0, h - statusHeight, w, statusHeight);
}

void SearchPanel::FocusResults() { resultsTree_->SetFocus(); }

}  // namespace ebook
