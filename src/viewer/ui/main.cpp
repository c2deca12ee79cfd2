// The viewer's program: a book executable is this program with a book
// appended.

#include <wx/app.h>

#include "viewer/ui/ViewerApp.h"

wxIMPLEMENT_APP_NO_MAIN(ebook::ViewerApp);

int main(int argc, char** argv) {
  ebook::ViewerApp::SetRawArguments(argc, argv);
  return wxEntry(argc, argv);
}
