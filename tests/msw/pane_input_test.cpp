// The WebBrowser pane's message hook under the real control: which messages
// for windows inside the control the input filter drops, which keys become
// the window's shortcuts, and that windows outside the control are left alone.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msw/wrapwin.h>

#include <memory>
#include <string>
#include <vector>

#include "MswTestSupport.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/msw/WebBrowserPane.h"

namespace ebook {
namespace {

// The messages that reached a window, recorded by its window procedure.
std::vector<UINT>* g_received = nullptr;

LRESULT CALLBACK RecordMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_received && message >= WM_KEYFIRST && message <= WM_MOUSELAST)
    g_received->push_back(message);
  if (g_received && message == WM_CONTEXTMENU) g_received->push_back(message);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeRecordingWindow(HWND parent) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordMessages));
  return window;
}

// Ctrl and Alt as GetKeyState reports them to this thread.
void HoldKeys(bool ctrl, bool alt) {
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  ::SetKeyboardState(state);
}

class PaneInputTest : public ::testing::Test {
 protected:
  PaneInputTest() {
    frame_ = new wxFrame(nullptr, wxID_ANY, "pane input");
    PagePane::Events events;
    // As the window answers: F5 is one of its shortcuts, other keys are not.
    events.keyPressed = [this](const PaneKey& key) {
      keys_.push_back(key.code);
      return key.code == WXK_F5;
    };
    pane_ = std::make_unique<WebBrowserPane>(frame_, std::move(events));
    frame_->Show();
    // The control's container is the pane panel's child; a window inside it
    // stands for the page's own windows, one beside the pane for the rest
    // of the window (the trees, the search field).
    HWND container = ::GetWindow(static_cast<HWND>(pane_->window()->GetHWND()), GW_CHILD);
    inside_ = MakeRecordingWindow(container);
    outside_ = MakeRecordingWindow(static_cast<HWND>(frame_->GetHWND()));
    g_received = &received_;
  }
  ~PaneInputTest() override {
    g_received = nullptr;
    HoldKeys(false, false);
    ::DestroyWindow(inside_);
    ::DestroyWindow(outside_);
    pane_->Destroy();
    frame_->Destroy();
    test::PumpUntil([] { return false; }, 0.2);
  }

  // Posts `message` to `target` with Ctrl and Alt held as asked; true when
  // it reached the target's window procedure.
  bool Reaches(HWND target, UINT message, WPARAM wParam, bool ctrl, bool alt) {
    received_.clear();
    HoldKeys(ctrl, alt);
    ::PostMessageW(target, message, wParam, 0);
    test::PumpUntil([] { return false; }, 0.05);
    HoldKeys(false, false);
    for (UINT got : received_)
      if (got == message) return true;
    return false;
  }

  wxFrame* frame_ = nullptr;
  std::unique_ptr<WebBrowserPane> pane_;
  HWND inside_ = nullptr;
  HWND outside_ = nullptr;
  std::vector<UINT> received_;
  std::vector<int> keys_;
};

TEST_F(PaneInputTest, TheFilterDropsRightClicksMenusAndCtrlKeysInsideTheControlOnly) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool ctrl;
    bool alt;
    bool droppedWhenOn;  // inside the control with the filter on
  };
  const std::vector<Case> cases = {
      {"right button press", WM_RBUTTONDOWN, MK_RBUTTON, false, false, true},
      {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, false, false, true},
      {"context menu", WM_CONTEXTMENU, 0, false, false, true},
      {"Ctrl+A", WM_KEYDOWN, 'A', true, false, true},
      {"right button release", WM_RBUTTONUP, 0, false, false, false},
      {"left button press", WM_LBUTTONDOWN, MK_LBUTTON, false, false, false},
      {"A without Ctrl", WM_KEYDOWN, 'A', false, false, false},
      {"Alt+A", WM_SYSKEYDOWN, 'A', false, true, false},
  };
  for (bool on : {true, false}) {
    pane_->SetInputFilter(on);
    for (const Case& c : cases) {
      EXPECT_EQ(Reaches(inside_, c.message, c.wParam, c.ctrl, c.alt), !(on && c.droppedWhenOn))
          << c.what << (on ? ", filter on" : ", filter off");
      EXPECT_TRUE(Reaches(outside_, c.message, c.wParam, c.ctrl, c.alt))
          << c.what << " outside the control" << (on ? ", filter on" : ", filter off");
    }
  }
}

TEST_F(PaneInputTest, KeysInsideTheControlReachTheWindowsShortcutsFirst) {
  struct Case {
    const char* what;
    HWND* target;
    WPARAM key;
    bool reachesTarget;
    std::vector<int> offered;  // keys offered to the window's shortcuts
  };
  const std::vector<Case> cases = {
      {"F5 in the page: a shortcut", &inside_, VK_F5, false, {WXK_F5}},
      {"B in the page: no shortcut", &inside_, 'B', true, {'B'}},
      {"a key no shortcut uses", &inside_, VK_F12, true, {}},
      {"F5 outside the control: the frame's own", &outside_, VK_F5, true, {}},
  };
  for (const Case& c : cases) {
    keys_.clear();
    EXPECT_EQ(Reaches(*c.target, WM_KEYDOWN, c.key, false, false), c.reachesTarget) << c.what;
    EXPECT_EQ(keys_, c.offered) << c.what;
  }
}

}  // namespace
}  // namespace ebook
