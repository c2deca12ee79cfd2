#pragma once
// The search page of the side panel: searching the page shown (the pane's
// find dialog) and all pages of the book (the runner fills the results), its
// captions from the settings, and its controls kept to the edges they are
// anchored to when the panel is resized.

#include <wx/panel.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "search/ui/SearchRunner.h"

class wxButton;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;

namespace ebook {

class BookImage;
class FlatButton;
struct BookSettings;

class SearchPanel : public wxPanel {
 public:
  struct Hooks {
    SearchRunner::LocationPrefix locationPrefix;
    SearchRunner::OpenResult openResult;
    std::function<void()> findInPage;  // "Search this page"
  };
  // `image` must outlive the panel.
  SearchPanel(wxWindow* parent, const BookImage& image, Hooks hooks);
  ~SearchPanel() override;

  // The captions the settings give; the search button takes the toolbar's
  // Search caption.
  void SetCaptions(const BookSettings& settings, const wxString& searchButtonCaption);
  // Keeps the controls at the edges they are anchored to.
  void LayOut();
  void FocusResults();
  // Stops a running search and lets go of the book (the window is closing).
  void EndSearching() { runner_.reset(); }

  SearchRunner& runner() { return *runner_; }
  wxTextCtrl& queryField() const { return *queryField_; }
  wxButton& searchButton() const { return *searchButton_; }
  wxButton& findInPageButton() const { return *findInPageButton_; }
  wxTreeCtrl& resultsTree() const { return *resultsTree_; }
  FlatButton& closeButton() const { return *closeButton_; }

 private:
  wxStaticText* title_ = nullptr;
  FlatButton* closeButton_ = nullptr;
  std::array<wxStaticLine*, 3> rules_{};
  wxStaticText* pageCaption_ = nullptr;
  wxButton* findInPageButton_ = nullptr;
  wxStaticText* queryCaption_ = nullptr;
  wxTextCtrl* queryField_ = nullptr;
  wxButton* searchButton_ = nullptr;
  wxStaticText* resultsCaption_ = nullptr;
  wxTreeCtrl* resultsTree_ = nullptr;
  wxPanel* statusStrip_ = nullptr;
  wxStaticText* statusText_ = nullptr;
  std::unique_ptr<SearchRunner> runner_;
};

}  // namespace ebook
