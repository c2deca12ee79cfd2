// The viewer's program: a book executable is this program with a book
// appended.

#include <wx/app.h>

#include "platform/Folders.h"
#include "viewer/ui/ViewerApp.h"

wxIMPLEMENT_APP_NO_MAIN(ebook::ViewerApp);

int main(int argc, char** argv) {
  ebook::SettleTemporaryFolder();
  ebook::ViewerApp::SetRawArguments(argc, argv);
  return wxEntry(argc, argv);
}
