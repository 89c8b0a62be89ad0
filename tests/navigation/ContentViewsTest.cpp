/*
 * Checks what a view does between opening and closing: its scale, its close button, the hiding of
 * its object and the order of its events and callbacks. An animated view grows to scale 1 in about
 * 0.3 s and shrinks to 0.3 in about 0.2 s, and the tests sample on both sides of those times. With
 * animation off, or through CloseNow, the same steps finish within the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/models/OverlayParams.h"
#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

struct ContentViewsTest : ::testing::Test, NavigationScene {
  std::vector<std::string> events;
};

TEST_F(ContentViewsTest, OverlayWithoutAnimationOpensWithinTheCall) {
  // The last flag switches the animation off, so no frame has to run before the checks.
  auto params = std::make_shared<M::OverlayParams>("LoadingOverlay", false, true, false);
  params->OpenCallback = [&] { events.push_back("open callback"); };
  engine::Connection opened = engine::Connect(loadingOverlay->Opened(), [&] { events.push_back("opened"); });
  overlays->Open(params);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "open callback"}));
  EXPECT_TRUE(loadingOverlay->GetGameObject().ActiveSelf());
  EXPECT_EQ(loadingOverlay->GetTransform().LocalScale(), glm::vec3(1.0f));

  overlays->Close();
  EXPECT_FALSE(loadingOverlay->GetGameObject().ActiveSelf());
  EXPECT_EQ(ActiveOverlay(), "");
}

TEST_F(ContentViewsTest, AnimatedOverlayScalesInAndOutOnGameTime) {
  int opened = 0, closed = 0;
  engine::Connection a = engine::Connect(noticeOverlay->Opened(), [&] { ++opened; });
  engine::Connection b = engine::Connect(noticeOverlay->Closed(), [&](bool) { ++closed; });
  overlays->Open("NoticeOverlay");
  EXPECT_FLOAT_EQ(noticeOverlay->GetTransform().LocalScale().x, 0.3f);
  EXPECT_FALSE(noticeOverlay->CloseButton().IsShown());
  // Opening ends between 0.27 s and 0.32 s after the call, which brackets a length of 0.3 s.
  Seconds(0.27);
  EXPECT_EQ(opened, 0);
  Seconds(0.05);
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(noticeOverlay->GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(noticeOverlay->CloseButton().IsShown());

  // Paused game time holds the closing tween.
  engine::Time::SetTimeScale(0.0f);
  overlays->Close();
  EXPECT_FALSE(noticeOverlay->CloseButton().IsShown());
  // A full second of frames passes, but the tween runs on scaled game time and does not advance.
  Seconds(1.0);
  EXPECT_EQ(closed, 0);
  engine::Time::SetTimeScale(1.0f);
  // Counted from the moment game time resumes: 0.17 s is too short for the closing and 0.22 s is
  // enough.
  Seconds(0.17);
  EXPECT_EQ(closed, 0);
  Seconds(0.05);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(noticeOverlay->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(noticeOverlay->GetTransform().LocalScale().x, 0.3f);
}

TEST_F(ContentViewsTest, CloseButtonClosesOnlyWhileShown) {
  engine::Button& button = *noticeOverlay->CloseButton().Button;
  overlays->Open("NoticeOverlay");
  noticeOverlay->CloseButtonClicked();  // still opening: the button is hidden
  // Had the early click been accepted, the closing would be over by now and the overlay no longer
  // active.
  Seconds(0.35);
  ASSERT_EQ(ActiveOverlay(), "NoticeOverlay");
  EXPECT_TRUE(button.Click());
  Seconds(0.25);
  EXPECT_EQ(ActiveOverlay(), "");
  EXPECT_EQ(overlays->PreviousOverlayView(), noticeOverlay);
  EXPECT_FALSE(button.GetGameObject().ActiveSelf());
}

TEST_F(ContentViewsTest, ReopenedPopupGrowsFromTheClosedScale) {
  TestPopup& a = Popup("A");
  // Differs from the closed scale of 0.3, so the starting points of the first and second opening
  // can be told apart.
  a.GetTransform().SetLocalScale(glm::vec3(0.8f));  // as placed in the scene
  popups->Open("A");
  Frames(1);
  // The first opening grows from the scale found on the object; the small margin absorbs rounding.
  EXPECT_GT(a.GetTransform().LocalScale().x, 0.8f - 1e-4f);
  Seconds(0.31);
  EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 1.0f);
  popups->Close();
  Seconds(0.21);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 0.3f);

  popups->Open("A");
  EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 0.3f);
  Seconds(0.15);
  const float halfway = a.GetTransform().LocalScale().x;
  EXPECT_GT(halfway, 0.3f);
  // The bound lies above 1 so that a tween may pass its target before it settles there.
  EXPECT_LT(halfway, 1.2f);
  Seconds(0.16);
  EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ContentViewsTest, ClosePopupNowReportsWithinTheCall) {
  auto params = std::make_shared<M::PopupParams>("B");
  params->CloseCallback = [&](bool success) { events.push_back(success ? "callback true" : "callback false"); };
  engine::Connection c = engine::Connect(Popup("B").Closed(), [&](bool) { events.push_back("closed"); });
  engine::Connection m = engine::Connect(popups->Closed(), [&](const std::string& type) {
    events.push_back("manager closed " + type);
    // The manager has already let go of the view when it reports the close, so a listener may look
    // for the next popup.
    EXPECT_EQ(popups->ActiveView(), nullptr);
  });
  ASSERT_NE(popups->Open("B"), nullptr);
  // Reopen the same popup with parameters carrying the callback: the view keeps the last ones.
  popups->CloseNow();
  // The first CloseNow raised the same signals; only those of the second closing are to be
  // compared.
  events.clear();
  popups->Register(params);
  // Register goes through the waiting list, which opens the popup some frames later.
  Frames(3);
  ASSERT_EQ(ActivePopup(), "B");
  popups->CloseNow("B");
  // The view reports first, then the manager, then the callback of the parameters, which receives
  // false.
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "manager closed B", "callback false"}));
  EXPECT_FALSE(Popup("B").GetGameObject().ActiveSelf());
}

TEST_F(ContentViewsTest, ClosingInterruptsAnOpeningWithoutALateOpened) {
  int opened = 0;
  engine::Connection c = engine::Connect(popups->Opened(), [&](const std::string&) { ++opened; });
  popups->Open("C");
  // Well inside the opening of about 0.3 s, so the close cuts it short.
  Seconds(0.1);
  popups->Close();
  // Long enough for both the closing and the rest of the interrupted opening, so a late signal
  // would be counted.
  Seconds(0.5);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_FALSE(Popup("C").GetGameObject().ActiveSelf());
}

}  // namespace
