#pragma once
// Where this run's pages are: the prefix the viewer puts before a page name
// to make its address, and the same prefix as the page pane reports it back
// (in folder mode a path becomes a file address). The page delivery makes
// one when it is set up; whatever turns page names into addresses, or
// addresses back into page names, asks it instead of cutting prefixes itself.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "delivery/BookAddress.h"

namespace ebook {

enum class DeliveryMode {
  kProtocol,  // pages come from the in-memory page protocol
  kFolder,    // pages are files in the page folder
};

class BookLocation {
 public:
  // How the pane spells an address the viewer made; none for "alike".
  using PaneForm = std::function<std::string(const std::string&)>;

  // Before the delivery is set up: no prefix, and no address is the book's.
  BookLocation() = default;
  // Pages served under `prefix` (kBookPrefix in the viewer).
  static BookLocation Protocol(std::string prefix = std::string(kBookPrefix),
                               PaneForm paneForm = {});
  // Pages in the page folder `folder`, a path that ends in its separator.
  static BookLocation Folder(std::string folder, PaneForm paneForm = {});

  DeliveryMode mode() const { return mode_; }
  bool IsFolder() const { return mode_ == DeliveryMode::kFolder; }
  bool empty() const { return prefix_.empty(); }
  // What page names are put after ("" before set-up); in folder mode the
  // page folder's path.
  const std::string& prefix() const { return prefix_; }
  // The prefix as the pane reports it in addresses.
  const std::string& panePrefix() const { return panePrefix_; }

  // The address of `page`, a page name with any "?query" or "#anchor".
  std::string AddressOf(std::string_view page) const;
  // `address` (one AddressOf made) as the pane reports it back.
  std::string PaneAddressOf(const std::string& address) const;
  // The page name and anchor in `paneAddress`, as written there: what follows
  // the prefix in either spelling; in folder mode also what follows this
  // run's page folder in any other spelling of a path through it (the
  // Windows control's "file:///C:/...", Wine's "file://C:\..."). None for an
  // address outside the book.
  std::optional<std::string> PageOf(std::string_view paneAddress) const;
  // True when `paneAddress`, as written or percent-decoded, begins with the
  // pane's prefix: only such pages may drive the viewer.
  bool Holds(std::string_view paneAddress) const;
  // In folder mode, `text` without everything up to and including this
  // run's page folder name and the separator after it, when it holds the
  // name as a path level (in any letter case); otherwise `text` itself.
  std::string WithoutPageFolder(std::string_view text) const;
  // A stored address of a book page, made for this run's mode: in folder
  // mode a book address ("ebook://pages/NAME") becomes the address of the
  // same page in the folder (the path decoded, a "?query" or "#anchor" kept
  // as written). Anything else comes back as it is.
  std::string StoredAddressHere(std::string_view stored) const;

  // True for "TMP" digits "-" digits (one to five digits each), the names
  // page folders are given.
  static bool IsPageFolderName(std::string_view name);
  // The position of the separator ("/" or "\") after the first path level
  // of `path` that is a page-folder name, or npos.
  static std::size_t PageFolderEnd(std::string_view path);

 private:
  BookLocation(DeliveryMode mode, std::string prefix, PaneForm paneForm);
  // Where `text` goes on after this run's folder name and its separator, or npos.
  std::size_t AfterFolderName(std::string_view text) const;

  DeliveryMode mode_ = DeliveryMode::kProtocol;
  std::string prefix_;
  std::string panePrefix_;
  PaneForm paneForm_;
  std::string folderName_;  // the page folder's own name, folder mode only
};

}  // namespace ebook
