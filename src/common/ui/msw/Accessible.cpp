#include "common/ui/Accessible.h"

#include <wx/window.h>

#if wxUSE_ACCESSIBILITY
#include <wx/access.h>
#endif

namespace ebook {

// The system's tree control reads its items by itself; only its name, from
// the caption before it in the window, is the system's to find.
void DescribeTreeForAccessibility(wxTreeCtrl&, const wxString&) {}

#if wxUSE_ACCESSIBILITY

namespace {

// The control's accessible object: what the system's default one would say
// of a window it does not know, with the role, name and description set
// here. Pressing it (a screen reader's default action) clicks the control.
class DescribedControl : public wxAccessible {
 public:
  explicit DescribedControl(wxWindow* control) : wxAccessible(control) {}

  void Set(AccessibleRole role, const wxString& name, const wxString& description) {
    role_ = role;
    name_ = name;
    description_ = description;
  }

  wxAccStatus GetRole(int childId, wxAccRole* role) override {
    if (childId != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    switch (role_) {
      case AccessibleRole::kPushButton:
        *role = wxROLE_SYSTEM_PUSHBUTTON;
        break;
      case AccessibleRole::kLink:
        *role = wxROLE_SYSTEM_LINK;
        break;
      case AccessibleRole::kPicture:
        *role = wxROLE_SYSTEM_GRAPHIC;
        break;
      case AccessibleRole::kDialog:
        *role = wxROLE_SYSTEM_DIALOG;
        break;
      case AccessibleRole::kTextField:
        *role = wxROLE_SYSTEM_TEXT;
        break;
    }
    return wxACC_OK;
  }

  wxAccStatus GetName(int childId, wxString* name) override {
    if (childId != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    *name = name_;
    return wxACC_OK;
  }

  wxAccStatus GetDescription(int childId, wxString* description) override {
    if (childId != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    *description = description_;
    return wxACC_OK;
  }

  wxAccStatus GetState(int childId, long* state) override {
    wxWindow* control = GetWindow();
    // A field's state (read-only, say) is the system's to tell.
    if (childId != wxACC_SELF || !control || role_ == AccessibleRole::kTextField)
      return wxACC_NOT_IMPLEMENTED;
    long flags = 0;
    if (!control->IsEnabled()) flags |= wxACC_STATE_SYSTEM_UNAVAILABLE;
    if (!control->IsShownOnScreen()) flags |= wxACC_STATE_SYSTEM_INVISIBLE;
    if (control->IsFocusable()) flags |= wxACC_STATE_SYSTEM_FOCUSABLE;
    if (control->HasFocus()) flags |= wxACC_STATE_SYSTEM_FOCUSED;
    *state = flags;
    return wxACC_OK;
  }

  wxAccStatus GetDefaultAction(int childId, wxString* action) override {
    if (childId != wxACC_SELF || role_ == AccessibleRole::kPicture ||
        role_ == AccessibleRole::kDialog || role_ == AccessibleRole::kTextField)
      return wxACC_NOT_IMPLEMENTED;
    *action = role_ == AccessibleRole::kLink ? "Jump" : "Press";
    return wxACC_OK;
  }

  wxAccStatus DoDefaultAction(int childId) override {
    wxWindow* control = GetWindow();
    if (childId != wxACC_SELF || !control || role_ == AccessibleRole::kPicture ||
        role_ == AccessibleRole::kDialog || role_ == AccessibleRole::kTextField)
      return wxACC_NOT_IMPLEMENTED;
    if (!control->IsEnabled()) return wxACC_FAIL;
    // Later, as a click would come: the caller is inside the system's call.
    control->CallAfter([control] {
      wxCommandEvent event(wxEVT_BUTTON, control->GetId());
      event.SetEventObject(control);
      control->ProcessWindowEvent(event);
    });
    return wxACC_OK;
  }

 private:
  AccessibleRole role_ = AccessibleRole::kPushButton;
  wxString name_;
  wxString description_;
};

}  // namespace

void DescribeForAccessibility(wxWindow& control, AccessibleRole role, const wxString& name,
                              const wxString& description) {
  // The system reads its own dialog windows as dialogs, children and all.
  if (role == AccessibleRole::kDialog) return;
  auto* described = dynamic_cast<DescribedControl*>(control.GetAccessible());
  if (!described) {
    described = new DescribedControl(&control);
    control.SetAccessible(described);  // the window owns it
  }
  described->Set(role, name, description);
}

#else

// A wx without accessibility support: the system's own object for the
// window, which names it by its label.
void DescribeForAccessibility(wxWindow& control, AccessibleRole role, const wxString& name,
                              const wxString&) {
  // A text field's label is its text.
  if (role != AccessibleRole::kDialog && role != AccessibleRole::kTextField &&
      control.GetLabel() != name)
    control.SetLabel(name);
}

#endif

}  // namespace ebook
