#pragma once
// Letter-case aliases in the page folder. The folder's files carry the stored
// (upper-case) names, but books are often written on systems that ignore
// letter case, so their pages say "images/Logo.gif" for IMAGES/LOGO.GIF. In
// protocol mode the lookup ignores case; in folder mode the browser opens real
// files, so for each reference whose spelling differs we add a symbolic link
// with the referenced spelling beside the real file (or folder). The files
// themselves stay as extracted, and no link ever points or lies outside the
// page folder: a link's target is always the name of its sibling.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// The references of a page or style sheet (see html/HtmlPage.h): character
// references decoded, percent-escapes not yet.
std::vector<std::string> FindReferences(std::string_view text, bool html);

// The page-folder-relative path a reference names from the page at
// `fromFolder` (a "/"-separated path relative to the page folder, "" for its
// top level), with "?query" and "#fragment" removed, percent-escapes
// decoded and "\" taken as "/". Empty when the reference is
// not a local relative address (it has a scheme, starts at a root, is empty)
// or would leave the page folder.
std::string ResolveReference(std::string_view reference, std::string_view fromFolder);

class CaseAliaser {
 public:
  explicit CaseAliaser(std::filesystem::path folder);

  // Makes `relative` ("/"-separated, inside the folder) openable: each level
  // that does not exist under that spelling but matches exactly one existing
  // name when letter case and encoding are ignored (FoldedNameKey) gets a
  // link of that spelling.
  // Returns false when some level matches nothing.
  bool Ensure(std::string_view relative);

  // Gives every extracted file and folder an all-lower-case link beside it
  // (letters of the folding table in common/LetterCase),
  // unless that name is taken or another name of its folder lowers to it
  // too. Cheap (one link per name), so scripts that build lower-case
  // addresses find the pages from the start. Returns the number of links made.
  std::size_t AliasLowerCase();

  // Ensures the references of one page or style sheet ("/"-separated,
  // inside the folder), and of the style sheets it names, so its pictures
  // and style sheets load as it opens.
  // Returns the number of links made.
  std::size_t AliasReferencesOf(std::string_view relative);

  // Scans every page (.htm, .html) and style sheet (.css) in the folder and
  // ensures each of their references. Returns the number of links made.
  // Stops early once `stop` becomes true (the window closing). The pages
  // are read on worker threads; `onWorkerStart` runs first on each.
  std::size_t AliasAllReferences(const std::atomic<bool>* stop = nullptr,
                                 const std::function<void()>& onWorkerStart = {});

  std::size_t linksMade() const { return linksMade_; }

 private:
  // Real names of one folder (links are aliases, never real names), keyed by
  // their folded spelling (FoldedNameKey); "" marks an ambiguous key, which is never
  // aliased.
  const std::map<std::string, std::string>& Listing(const std::filesystem::path& dir);

  void AliasReferencesIn(const std::filesystem::path& file, bool withStyleSheets);
  // The resolved in-folder targets of one page's or style sheet's references.
  std::vector<std::string> TargetsIn(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::map<std::filesystem::path, std::map<std::string, std::string>> listings_;
  std::size_t linksMade_ = 0;
};

}  // namespace ebook
