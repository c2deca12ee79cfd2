// The keyword index in the side panel's Index page: read once at set-up
// from the book's index entry, shown only in books that carry one.

#include <cstdio>

#include "common/ui/BookText.h"
#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "html/HtmlPage.h"
#include "navigation/KeywordIndex.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

void MainWindow::LoadIndex() {
  std::string text;
  try {
    if (!image_.GetEntry(kIndexEntry, text)) return;
  } catch (const InflateError& e) {
    // The book opens without its index rather than not at all.
    std::fprintf(stderr, "the keyword index is damaged (%s); the book shows none\n", e.what());
    return;
  }
  const ToolbarLayout& layout = toolbar_->layout();
  const bool searchButton =
      !layout.hidden && layout.buttons[ToolbarButtonIndex(ToolbarCommand::Search)].shown;
  sidePanel_->OfferIndex(ParseKeywordIndex(text).keywords, settings_.contentsEnabled, searchButton);
  // Made only now, in a book that has an index: the book's words for it.
  if (sidePanel_->hasIndex())
    sidePanel_->index().SetTexts(ToWx(settings_.texts.index), ToWx(settings_.texts.filter));
}

// The page's title, else its name; with the anchor beside it.
std::string MainWindow::IndexTargetCaption(const std::string& target) const {
  const std::size_t hash = target.find('#');
  std::string page;
  try {
    image_.GetEntry(target.substr(0, hash), page);
  } catch (const InflateError&) {
  }
  std::string caption = page.empty() ? std::string() : ReadHtmlPage(page).title;
  if (caption.empty()) caption = target.substr(0, hash);
  if (hash != std::string::npos) caption += " (#" + target.substr(hash + 1) + ")";
  return caption;
}

void MainWindow::ShowIndexPanel() {
  if (sidePanel_->hasIndex()) sidePanel_->ShowIndex();
}

}  // namespace ebook
