#pragma once
// The texts the viewer draws itself. A book may set each in its [cText]
// section, in its own language; a key it leaves out keeps the text here.

#include <string>

namespace ebook {

struct ViewerTexts {
  std::string contents = "Table of Contents";          // the contents panel's title
  std::string search = "Search";                       // the search panel's title
  std::string found = "%d Pages found";                // the count line; %d: the number
  std::string index = "Index";                         // the Index view's title
  std::string filter = "Type a keyword";               // the hint in the Index view's field
  std::string contentsfilter = "Filter the contents";  // the hint in the contents' field
  // The page shown for a page the book does not hold; %s: its name. Empty:
  // the viewer's own notice.
  std::string missing;
  std::string leftout = "These pages could not be written to the page folder and are left out:";
  // The find dialog.
  std::string find = "Find";  // its caption
  std::string findwhat = "Search for:";
  std::string wholeword = "Whole word";
  std::string matchcase = "Match case";
  std::string direction = "Search direction";
  std::string up = "Up";
  std::string down = "Down";
  std::string findnext = "&Find...";  // the button
  std::string cancel = "&Cancel";
  // The print preview window.
  std::string preview = "Print Preview";  // its caption
  std::string print = "&Print...";
  std::string close = "&Close";
};

}  // namespace ebook
