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

void PageDelivery::SetUpFolderMode(PagePane& pane, std::string_view leftOutHeading) {
  ClearAbandonedPageFolders();
  std::string folder;
  try {
    CreatePageFolder(folder, inUse_);
    // The rules come first, while the temporary folder still has room for
    // them: no page of the folder is ever shown without them.
    std::string problem;
    if (!pane.SetPageFolder(folder, problem)) {
      while (!problem.empty() && problem.back() == '.') problem.pop_back();
      throw std::runtime_error(
          "The book's pages are not shown: the rules that keep them to the book's own files "
          "could not be set up (" +
          problem + ").");
    }
    extractionProblems_ = ExtractionSummary(
        ExtractEntries(image_, PathFromUtf8(folder.substr(0, folder.size() - 1))), leftOutHeading);
  } catch (...) {
    // The folder exists from its creation on; closing must still remove it.
    location_ = BookLocation::Folder(folder, PaneAddressOf);
    setUp_ = !folder.empty();
    throw;
  }
  location_ = BookLocation::Folder(folder, PaneAddressOf);
  setUp_ = true;
  CaseAliaser(folder).AliasLowerCase();
}

void PageDelivery::StartReferenceAliasing() {
  if (!location_.IsFolder() || !setUp_ || aliasing_.joinable()) return;
  stopAliasing_ = false;
  // Every page of a large book is read for this, which takes seconds: the
  // window must not wait for it.
  aliasing_ = std::thread([this, folder = location_.prefix()] {
    try {
      CaseAliaser(folder).AliasAllReferences(&stopAliasing_, LowerThisThreadPriority);
    } catch (...) {
      // Aliases are a convenience; the pane still makes them as pages ask.
    }
  });
}

void PageDelivery::SetUpProtocolMode() {
  ClearAbandonedPageFolders();
  location_ = BookLocation::Protocol(std::string(kBookPrefix), PaneAddressOf);
  protocol_.RegisterPageProtocol();
  setUp_ = true;
}

void PageDelivery::TearDown() {
  StopServingBookPages(protocol_);
  stopAliasing_ = true;
  if (aliasing_.joinable()) aliasing_.join();
  if (!setUp_) return;
  setUp_ = false;
  if (!location_.IsFolder()) {
    protocol_.UnregisterPageProtocol();
    return;
  }
  std::string folder = location_.prefix();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Let go of the mark first: Windows deletes no file that is open.
  inUse_.reset();
  if (!folder.empty()) DeleteFolder(folder);
}

}  // namespace ebook
