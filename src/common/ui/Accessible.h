#pragma once
// What a screen reader is told about a control the window draws itself: its
// role, its name and a longer description (its tooltip). Whether it is
// enabled, shown or focused the control tells by itself. GTK offers this
// through the widget's ATK object, Windows through the control's accessible
// object.

#include <wx/string.h>

class wxTreeCtrl;
class wxTreeItemId;
class wxWindow;

namespace ebook {

enum class AccessibleRole {
  kPushButton,
  kLink,       // opens an address
  kPicture,    // shows a picture and does nothing
  kDialog,     // a window of our own over the main window (GTK reads a frame)
  kTextField,  // a field the reader types in, named by its hint
};

void DescribeForAccessibility(wxWindow& control, AccessibleRole role, const wxString& name,
                              const wxString& description);

// A tree control named `name`, whose items read as tree items named by
// their captions, selected, expanded or collapsed as the control shows
// them. (The native tree on Windows tells all that by itself.)
void DescribeTreeForAccessibility(wxTreeCtrl& tree, const wxString& name);

// A tree whose rows show more than their items' captions (a line under
// each) also derives from this: its items read as what the rows show.
class SpokenTreeItems {
 public:
  virtual wxString SpokenItemText(const wxTreeItemId& item) const = 0;

 protected:
  ~SpokenTreeItems() = default;
};

}  // namespace ebook
