// The Windows pane's tests: wx set up without a main window, COM in the
// GUI thread's apartment, as the viewer has them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp);
  wxInitializer wx(argc, argv);
  if (!wx.IsOk()) return 2;
  // wx initialises OLE for the GUI thread (single-threaded apartment).
  return RUN_ALL_TESTS();
}
