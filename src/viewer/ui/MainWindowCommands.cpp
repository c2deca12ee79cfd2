// The main window's commands (toolbar buttons, link commands, the logo) and
// auto-advance.

#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/ui/PagePane.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ui/AboutBox.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/SystemOpen.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {

void MainWindow::RunCommand(ToolbarCommand command) {
  switch (command) {
    case ToolbarCommand::Back:
      return GoBack();
    case ToolbarCommand::Next:
      return GoNext();
    case ToolbarCommand::Reload:
      return Reload();
    case ToolbarCommand::Home:
      return GoHome();
    case ToolbarCommand::Stop:
      return StopLoading();
    case ToolbarCommand::Search:
      return ShowSearchPanel();
    case ToolbarCommand::Print:
      return ShowPrintPreview();
    case ToolbarCommand::About:
      return ShowAbout();
    case ToolbarCommand::Exit:
      return Exit();
    case ToolbarCommand::Contents:
      return ShowContentsPanel();
  }
}

void MainWindow::GoBack() {
  if (settings_.AutoAdvance()) {
    EnableAutoAdvance(true);
  } else if (settings_.ContentsOrder()) {
    contents_.StepBack();
  } else if (backAvailable_) {
    pane_->GoBack();
  }
}

void MainWindow::GoNext() {
  if (settings_.AutoAdvance()) {
    EnableAutoAdvance(true);
  } else if (settings_.ContentsOrder()) {
    contents_.StepForward();
  } else if (forwardAvailable_) {
    pane_->GoForward();
  }
}

void MainWindow::Reload() { pane_->Reload(); }

void MainWindow::GoHome() {
  // Without contents, contents order has nothing to go to: home is the page.
  if (!settings_.ContentsOrder() || contents_.tree().empty()) {
    pane_->Navigate(location().AddressOf(settings_.home));
    return;
  }
  contents_.SyncSelectionToShownPage();
  ContentsTree& tree = contents_.tree();
  ContentsNode* first = tree.First();
  if (first != nullptr && tree.Selected() == first) {
    // Selecting the selected node changes nothing, but the reader may have
    // left its page by a link to a page the contents do not list: Home must
    // still bring it back.
    if (!contents_.IsShown(*first)) contents_.OpenSelectedPage();
  } else {
    tree.Select(first);
  }
}

void MainWindow::StopLoading() {
  pane_->Stop();
  if (settings_.AutoAdvance()) EnableAutoAdvance(false);
}

void MainWindow::ShowSearchPanel() {
  sidePanel_->ShowSearch();
  // The reader asked for the search to type into it.
  sidePanel_->search().queryField().SetFocus();
}

void MainWindow::ShowContentsPanel() { sidePanel_->ShowContents(); }

void MainWindow::ShowPrintPreview() { pane_->ShowPrintPreview(); }

void MainWindow::ShowAbout() {
  if (!aboutBox_) aboutBox_ = new AboutBox(this);
  // The captions of the moment: the About button's and the close buttons'.
  aboutBox_->Fill(FromWx(toolbar_->Button(ToolbarCommand::About).caption()),
                  FromWx(ToWx(settings_.searchTexts[4])), AboutLines(settings_));
  aboutBox_->CentreOnParent();
  aboutBox_->ShowModal();
}

void MainWindow::Exit() { Close(); }

void MainWindow::OnLogoClick() {
  // An empty address makes the click do nothing.
  OpenWithSystem(settings_.logoURL);
}

void MainWindow::EnableAutoAdvance(bool enable) {
  autoAdvanceEnabled_ = enable;
  if (!enable) {
    autoAdvance_.Stop();
  } else if (autoAdvancePeriodMs_ > 0 && !autoAdvance_.IsRunning()) {
    // A running period goes on: Start would begin it anew, and a reader
    // pressing Next faster than the interval would hold the pages back.
    // An interval of 0 never ticks.
    autoAdvance_.Start(autoAdvancePeriodMs_);
  }
}

void MainWindow::OnAutoAdvanceTick() {
  FinishLoadingContents();
  contents_.StepForward();
}

}  // namespace ebook
