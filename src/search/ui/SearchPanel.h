#pragma once
// The search page of the side panel: searching the page shown (the pane's
// find dialog) and all pages of the book, its captions from the settings,
// and its controls kept to the edges they are anchored to when the panel is
// resized.
//
// The panel owns its controls and their behaviour: the button and Enter in
// the search field start a search, clicks and Enter in the results open one.
// Results are listed by their titles (with the entry name where titles
// repeat), in a book that ranks them with a line of the text around the
// first match under each title; each result's context is its tooltip, and
// the selected one's is shown below the list.
// The search itself runs as a SearchJob that reports back to the panel. The
// window stays usable during a search: results are listed in container order
// as they are found and can be opened at once.

#include <wx/cursor.h>
#include <wx/panel.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/ResultCaptions.h"
#include "search/ui/ResultsTree.h"
#include "search/ui/SearchJob.h"
#include "settings/ViewerTexts.h"

class wxButton;
class wxKeyEvent;
class wxMouseEvent;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxTreeEvent;
class wxTreeItemId;

namespace ebook {

class BookImage;
class FlatButton;
struct BookSettings;

class SearchPanel : public wxPanel, private SearchResults {
 public:
  struct Hooks {
    // The address of a page name, asked when a result opens (the window
    // knows where the pages are only once its set-up is done, after the
    // panel exists).
    std::function<std::string(std::string_view page)> pageAddress;
    // Opens a result: the page's address (pageAddress of the entry name) and
    // the search text as typed (UTF-8, trimmed), for marking it in the page.
    std::function<void(const std::string& address, const std::string& query)> openResult;
    std::function<void()> findInPage;  // "Search this page"
    // Shows an error (a damaged page ended the search); the window's error
    // box when not given.
    std::function<void(const std::string& message)> reportError;
    // Told on the search thread after each entry (entries done, in all).
    SearchJob::Progress searchProgress;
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

  // Starts a search for the text of the search field. A blank text does
  // nothing at all; while a search runs, another request is ignored.
  void StartSearch();
  // Opens the selected result, if any (again, when it is already shown).
  void OpenSelectedResult();
  // Stops a running search and lets go of the book (the window is closing).
  void EndSearching();
  // Told after each search has ended and the panel shows its count.
  void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

  bool searching() const { return searching_; }
  // Searches that have ended (including failed and cancelled ones).
  int searchesFinished() const { return finished_; }
  // The entry names of the listed results, one per tree node, in order
  // (ranked, once the search has ended, in a book that asks for it).
  const std::vector<std::string>& resultNames() const { return names_; }

  wxTextCtrl& queryField() const { return *queryField_; }
  wxButton& searchButton() const { return *searchButton_; }
  wxButton& findInPageButton() const { return *findInPageButton_; }
  ResultsTree& resultsTree() const { return *resultsTree_; }
  wxStaticText& statusText() const { return *statusText_; }
  wxStaticText& title() const { return *title_; }
  // The selected result's context, unwrapped (empty when none is selected).
  const wxString& contextShown() const { return contextShown_; }
  wxStaticText& contextText() const { return *contextText_; }
  FlatButton& closeButton() const { return *closeButton_; }

  // How the search text becomes the bytes searched: UTF-8, which the
  // search reads as it reads the pages.
  static std::string QueryBytes(const wxString& typed);
  // How a caption is shown: book text (see ToWx) where runs of control
  // characters and blanks become one blank, and overlong captions are
  // shortened.
  static wxString CaptionText(const std::string& caption);

 private:
  void MakeControls();
  void BindEvents();
  void ResultsFound(std::deque<SearchHit> hits) override;
  void SearchEnded(SearchOutcome outcome) override;
  // Lists one slice of the results found; finishes when all are listed and
  // the search has ended. True while results wait to be listed.
  bool ListSlice();
  void Finish(const SearchOutcome& outcome);
  // Lists the results again in `order` (positions in the list as found).
  void ListInOrder(const std::vector<std::size_t>& order);
  // The line under a result's caption (none in a book that does not rank).
  wxString RowContext(const MatchContext& context) const;
  void Open(std::size_t index);
  std::optional<std::size_t> IndexOf(const wxTreeItemId& item) const;

  void OnQueryChar(wxKeyEvent& event);
  void OnTreeLeftDown(wxMouseEvent& event);
  void OnTreeLeftUp(wxMouseEvent& event);
  // Opens the result the button went down on, once.
  void OpenPressed();
  void OnTreeKey(wxTreeEvent& event);
  void OnIdle(wxIdleEvent& event);
  void ShowContext();
  void WrapContext();

  Hooks hooks_;
  wxStaticText* title_ = nullptr;
  FlatButton* closeButton_ = nullptr;
  std::array<wxStaticLine*, 3> rules_{};
  wxStaticText* pageCaption_ = nullptr;
  wxButton* findInPageButton_ = nullptr;
  wxStaticText* queryCaption_ = nullptr;
  wxTextCtrl* queryField_ = nullptr;
  wxButton* searchButton_ = nullptr;
  wxStaticText* resultsCaption_ = nullptr;
  ResultsTree* resultsTree_ = nullptr;
  wxStaticText* contextText_ = nullptr;
  wxString contextShown_;
  wxPanel* statusStrip_ = nullptr;
  wxStaticText* statusText_ = nullptr;
  std::string foundText_ = ViewerTexts().found;  // the count line, the book's where it sets one

  std::unique_ptr<SearchJob> job_;
  std::function<void()> onFinished_;
  bool searching_ = false;
  bool ranked_ = false;            // the book asks for ranked results
  std::size_t contextChars_ = 48;  // the longest line under a caption
  int finished_ = 0;
  wxCursor savedCursor_;
  std::vector<std::string> names_;
  std::vector<wxTreeItemId> items_;     // the node of each result
  std::vector<MatchContext> contexts_;  // the context of each result
  ResultCaptions captions_;
  std::string resultsQuery_;  // the text the listed results were found for
  int generation_ = 0;        // counts searches started, so a late click finds its list gone
  // The result pressed with the mouse, opened when the button goes up.
  std::optional<std::size_t> pressed_;
  // Results found, not yet in the tree; the outcome once the search ended.
  std::deque<SearchHit> unlisted_;
  std::optional<SearchOutcome> endedWith_;
  // Results listed per slice, sized so that a slice takes a few milliseconds.
  std::size_t sliceSize_;
  GuiThreadCalls guiCalls_;
};

}  // namespace ebook
