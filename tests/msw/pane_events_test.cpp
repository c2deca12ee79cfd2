// The WebBrowser pane's navigation events under the real control: which
// navigations reach the book's handler and which never do.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "MswTestSupport.h"
#include "TestBook.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/PageProtocolRegistry.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/msw/BookProtocol.h"
#include "delivery/ui/msw/WebBrowserPane.h"

namespace ebook {
namespace {

class PaneEventsTest : public ::testing::Test {
 protected:
  PaneEventsTest() {
    image_.Assign(test::MakeImage({{"PAGE.HTM", "<p>a page</p>"}, {"NEXT.HTM", "<p>next</p>"}}));
    registry_.RegisterPageProtocol();
    ServeBookPages(image_, registry_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "pane");
    PagePane::Events events;
    // As the window decides: a link command is never shown.
    events.navigating = [this](const std::string& address) {
      navigations_.push_back(address);
      return address.find("#DO#") != std::string::npos ? PaneNavigation::kCancel
                                                       : PaneNavigation::kProceed;
    };
    pane_ = std::make_unique<WebBrowserPane>(frame_, std::move(events));
    frame_->Show();
  }
  ~PaneEventsTest() override {
    pane_->Destroy();
    frame_->Destroy();
    test::PumpUntil([] { return false; }, 0.2);
    StopServingBookPages(registry_);
  }

  // Navigates and waits until the pane has heard of it and settled.
  void NavigateAndSettle(const std::string& address) {
    const std::size_t heard = navigations_.size();
    pane_->Navigate(address);
    test::PumpUntil([&] { return navigations_.size() > heard; });
    test::PumpUntil([] { return false; }, 1.5);
  }

  BookImage image_;
  PageProtocolRegistry registry_;
  wxFrame* frame_ = nullptr;
  std::unique_ptr<WebBrowserPane> pane_;
  std::vector<std::string> navigations_;
};

TEST_F(PaneEventsTest, WhatReachesTheBookHandler) {
  const std::string prefix(kBookPrefix);
  struct Case {
    std::string address;
    int asked;  // requests the book's handler answers
    bool cancelled;
  };
  const std::vector<Case> cases = {
      {prefix + "PAGE.HTM", 1, false},
      {prefix + "NEXT.HTM#DO#SHOW#hello", 0, true},        // cancelled before any request
      {"C:/windows/temp/page-folder/PAGE.HTM", 0, false},  // a page-folder file
  };
  for (const Case& c : cases) {
    const int before = BookRequestsAnswered();
    NavigateAndSettle(c.address);
    ASSERT_FALSE(navigations_.empty()) << c.address;
    EXPECT_EQ(navigations_.back().find(c.address.substr(c.address.size() - 8)) != std::string::npos,
              true)
        << navigations_.back();
    EXPECT_EQ(BookRequestsAnswered() - before, c.asked) << c.address;
    EXPECT_EQ(pane_->lastNavigationCancelled(), c.cancelled) << c.address;
  }
}

// A command link the window refuses (as one a page's script starts) leaves
// the address and Reload as they were: neither ever carries the command.
TEST_F(PaneEventsTest, RefusedCommandLeavesTheAddressAndReload) {
  const std::string page = std::string(kBookPrefix) + "PAGE.HTM";
  NavigateAndSettle(page);
  ASSERT_FALSE(pane_->lastNavigationCancelled());
  const std::string shown = pane_->address();
  EXPECT_EQ(shown, page);
  for (const std::string& command : {page + "#DO#NOPE#t", std::string("#DO#OPEN#x"),
                                     std::string(kBookPrefix) + "NEXT.HTM#DO#SHOW#b"}) {
    SCOPED_TRACE(command);
    NavigateAndSettle(command);
    EXPECT_TRUE(pane_->lastNavigationCancelled());
    EXPECT_EQ(pane_->address(), shown);
    const std::size_t heard = navigations_.size();
    pane_->Reload();
    test::PumpUntil([] { return false; }, 1.0);
    for (std::size_t i = heard; i < navigations_.size(); ++i)
      EXPECT_EQ(navigations_[i].find("#DO#"), std::string::npos) << navigations_[i];
    EXPECT_EQ(pane_->address(), shown);
  }
}

TEST_F(PaneEventsTest, NothingIsAskedAfterStopping) {
  StopServingBookPages(registry_);
  const int before = BookRequestsAnswered();
  NavigateAndSettle(std::string(kBookPrefix) + "PAGE.HTM");
  EXPECT_EQ(BookRequestsAnswered(), before);
}

TEST_F(PaneEventsTest, QuietBeforeTheFirstDocument) {
  // No document yet: these do nothing and show nothing.
  EXPECT_EQ(pane_->state(), PaneState::kBlank);
  EXPECT_EQ(pane_->address(), "");
  pane_->ShowFindDialog();
  pane_->FocusPage();
  pane_->MarkText("x", nullptr);
}

}  // namespace
}  // namespace ebook
