#include "common/ui/Accessible.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace ebook {

namespace {

AtkRole AtkRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::kLink:
      return ATK_ROLE_LINK;
    case AccessibleRole::kDialog:
      return ATK_ROLE_DIALOG;
    case AccessibleRole::kTextField:
      return ATK_ROLE_ENTRY;
    case AccessibleRole::kPicture:
      break;
  }
  return ATK_ROLE_IMAGE;
}

}  // namespace

void DescribeForAccessibility(wxWindow& control, AccessibleRole role, const wxString& name,
                              const wxString& description) {
  GtkWidget* widget = control.GetHandle();
  AtkObject* object = widget ? gtk_widget_get_accessible(widget) : nullptr;
  if (!object) return;
  // Drawn by wx on a plain GTK container, the control reads as a nameless
  // panel unless told otherwise.
  atk_object_set_role(object, AtkRoleOf(role));
  atk_object_set_name(object, name.utf8_str());
  atk_object_set_description(object, description.utf8_str());
}

}  // namespace ebook
