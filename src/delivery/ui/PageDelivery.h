#pragma once
// How the book's pages reach the pane: served from the book image by the book
// scheme (protocol mode) or extracted into a private page folder (folder
// mode). Set up once the settings are read, torn down when the window closes.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "delivery/BookLocation.h"
#include "delivery/PageProtocolRegistry.h"

namespace ebook {

class BookImage;
class InUseMark;
class PagePane;

class PageDelivery {
 public:
  // Serves the book's pages to the panes: must run before the pane exists.
  // `image` must outlive the delivery.
  explicit PageDelivery(const BookImage& image);
  ~PageDelivery();
  PageDelivery(const PageDelivery&) = delete;
  PageDelivery& operator=(const PageDelivery&) = delete;

  // Extracts the pages into a new folder that `pane` reads from, with
  // lower-case aliases. On an error the folder made so far is still removed
  // by TearDown.
  // `leftOutHeading` heads the list of pages the disk refused.
  void SetUpFolderMode(PagePane& pane, std::string_view leftOutHeading);
  // Once the first page shows: aliases the spellings the pages' references
  // use, on a worker thread (the pane also makes them as pages ask).
  void StartReferenceAliasing();
  void SetUpProtocolMode();
  // Removes the page folder or unregisters the protocol; the scheme no
  // longer reaches the book either way.
  void TearDown();

  // Where the pages are, in the viewer's and in the pane's spelling (no
  // prefix before set-up).
  const BookLocation& location() const { return location_; }
  const PageProtocolRegistry& protocol() const { return protocol_; }
  // Folder mode: the pages the disk refused, as one text ("" when none).
  const std::string& extractionProblems() const { return extractionProblems_; }

 private:
  const BookImage& image_;
  PageProtocolRegistry protocol_;
  BookLocation location_;
  bool setUp_ = false;
  std::thread aliasing_;
  std::atomic<bool> stopAliasing_{false};
  std::unique_ptr<InUseMark> inUse_;
  std::string extractionProblems_;
};

}  // namespace ebook
