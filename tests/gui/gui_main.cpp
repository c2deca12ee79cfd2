// The GUI tests' program: GTK may be initialised once per process, so wx is
// started here, once, around all tests. Boxes the viewer would show are
// recorded for the tests instead of waiting for a reader.

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/string.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "GuiSupport.h"
#include "common/ui/UserMessages.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  bool OnExceptionInMainLoop() override {
    ebook::ReportCurrentException();
    return true;
  }
};

class RecordBoxes : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ebook::gui::RecordedBoxes() = {};
    ebook::SetMessageHooks(
        // Recorded as UTF-8, the way they would be shown.
        [](const wxString& text, const wxString& caption) {
          ebook::gui::RecordedBoxes().messages.emplace_back(text.utf8_string(),
                                                            caption.utf8_string());
        },
        [](const wxString& text) {
          ebook::gui::RecordedBoxes().errors.push_back(text.utf8_string());
        });
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Bookmarks and temporary files of the tests stay in a folder of their own.
  const auto home =
      std::filesystem::temp_directory_path() / ("ebook-gui-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home / "tmp");
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("TMPDIR", (home / "tmp").c_str(), 1);
  // GLib (and the engine, which compiles the content rules through a
  // temporary file) keeps the temporary folder it first sees: let that be
  // this one, not the folder a test sets for a while.
  g_get_tmp_dir();
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  setenv("NO_AT_BRIDGE", "1", 0);

  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::cerr << "Cannot start the GUI (is there a display?)\n";
    return 1;
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new RecordBoxes);
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
