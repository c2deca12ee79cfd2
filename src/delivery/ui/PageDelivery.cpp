#include "delivery/ui/PageDelivery.h"

#include <stdexcept>

#include "common/Utf8Path.h"
#include "delivery/BookAddress.h"
#include "delivery/CaseAliases.h"
#include "delivery/PageFolder.h"
#include "delivery/ui/PagePane.h"
#include "platform/Folders.h"
#include "platform/Locks.h"
#include "platform/Threads.h"

namespace ebook {

namespace {

// Whichever mode this run reads in, the page folders of runs that were killed
// while reading in folder mode go.
void ClearAbandonedPageFolders() {
  try {
    RemoveAbandonedPageFolders(PathFromUtf8(TemporaryFolder()));
  } catch (...) {
    // Not this run's folders: nothing to report.
  }
}

}  // namespace

PageDelivery::PageDelivery(const BookImage& image) : image_(image) {
  ServeBookPages(image_, protocol_);
}

PageDelivery::~PageDelivery() {
  StopServingBookPages(protocol_);
  stopAliasing_ = true;
  if (aliasing_.joinable()) aliasing_.join();
}

void PageDelivery::SetUpFolderMode(PagePane& pane) {
  folderMode_ = true;
  ClearAbandonedPageFolders();
  std::string folder;
  try {
    CreatePageFolder(folder, inUse_);
    // The rules come first, while the temporary folder still has room for
    // them: no page of the folder is ever shown without them.
    std::string problem;
    if (!pane.SetPageFolder(folder, problem))
      throw std::runtime_error(
          "The book's pages are not shown: the rules that keep them to the book's own files "
          "could not be set up (" +
          problem + ").");
    extractionProblems_ = ExtractionSummary(
        ExtractEntries(image_, PathFromUtf8(folder.substr(0, folder.size() - 1))));
  } catch (...) {
    // The folder exists from its creation on; closing must still remove it.
    locationPrefix_ = folder;
    setUp_ = !folder.empty();
    throw;
  }
  locationPrefix_ = folder;
  setUp_ = true;
  CaseAliaser(folder).AliasLowerCase();
}

void PageDelivery::StartReferenceAliasing() {
  if (!folderMode_ || !setUp_ || aliasing_.joinable()) return;
  stopAliasing_ = false;
  // Every page of a large book is read for this, which takes seconds: the
  // window must not wait for it.
  aliasing_ = std::thread([this, folder = locationPrefix_] {
    try {
      CaseAliaser(folder).AliasAllReferences(&stopAliasing_, LowerThisThreadPriority);
    } catch (...) {
      // Aliases are a convenience; the pane still makes them as pages ask.
    }
  });
}

void PageDelivery::SetUpProtocolMode() {
  folderMode_ = false;
  ClearAbandonedPageFolders();
  locationPrefix_ = std::string(kBookPrefix);
  protocol_.RegisterPageProtocol();
  setUp_ = true;
}

std::string PageDelivery::paneLocationPrefix() const {
  return folderMode_ ? PaneAddressOf(locationPrefix_) : locationPrefix_;
}

void PageDelivery::TearDown() {
  StopServingBookPages(protocol_);
  stopAliasing_ = true;
  if (aliasing_.joinable()) aliasing_.join();
  if (!setUp_) return;
  setUp_ = false;
  if (!folderMode_) {
    protocol_.UnregisterPageProtocol();
    return;
  }
  std::string folder = locationPrefix_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Let go of the mark first: Windows deletes no file that is open.
  inUse_.reset();
  if (!folder.empty()) DeleteFolder(folder);
}

}  // namespace ebook
