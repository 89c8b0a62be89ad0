/*
 * Exercises popups that prepare their content before they are shown, from registration to being
 * opened, refused, timed out or closed early. The tests adjust the popup, register it by name with
 * the popup manager and then let frames pass, because the preparation is a coroutine that advances
 * with them. The result is read from the active popup and overlay, the visibility of the popup's
 * object and a list of events shared by both managers. The popup's settings have to be in place
 * before it is registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/models/AsyncPopupView.h"
#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

// Stands in for real content with a timed wait. The counter rises only when the wait has run to
// its end, so 0 means that preparation was stopped or never started.
class ShopPopup : public M::AsyncPopupView {
 public:
  float prepareSeconds = 0.5f;
  bool conditionsMet = true;
  int prepared = 0;

 protected:
  bool CheckRequiredConditions(const M::AsyncPopupParams* /*params*/) override { return conditionsMet; }
  engine::Routine InitializeContent() override { return Prepare(this); }

 private:
  // Static, with the popup passed in, so the coroutine keeps the pointer among its own parameters.
  static engine::Routine Prepare(ShopPopup* self) {
    co_yield engine::WaitForSeconds(self->prepareSeconds);
    ++self->prepared;
  }
};

struct AsyncPopupViewTest : ::testing::Test, NavigationScene {
  // Popups and overlays write into one list, so a test can check the order of events across the
  // two managers.
  AsyncPopupViewTest() {
    shop = &AddView<ShopPopup>(*popups, *popupsObject, "Shop");
    shop->CloseButton().Button = &AddCloseButton(shop->GetGameObject());
    connections.push_back(
        engine::Connect(popups->Closed(), [this](const std::string& t) { events.push_back("popup closed " + t); }));
    connections.push_back(
        engine::Connect(popups->Opened(), [this](const std::string& t) { events.push_back("popup opened " + t); }));
    connections.push_back(engine::Connect(overlays->Opening(),
                                          [this](const std::string& t) { events.push_back("overlay opening " + t); }));
    connections.push_back(
        engine::Connect(overlays->Closed(), [this](const std::string& t) { events.push_back("overlay closed " + t); }));
  }
  bool ShopVisible() const { return shop->GetGameObject().ActiveSelf(); }

  ShopPopup* shop = nullptr;
  std::vector<std::string> events;
  // Declared after events, so the connections are destroyed before the list their callbacks write
  // to.
  std::vector<engine::Connection> connections;
};

TEST_F(AsyncPopupViewTest, ShowsAfterTheContentIsReadyAndTheLoadingOverlayClosed) {
  popups->Register(std::make_shared<M::AsyncPopupParams>("Shop"));
  Frames(2);
  EXPECT_EQ(ActivePopup(), "Shop");
  EXPECT_EQ(ActiveOverlay(), "LoadingOverlay");
  EXPECT_FALSE(ShopVisible());
  // Together with the two frames this stays below the 0.5 s of preparation. About 0.1 s is left,
  // which the frame count below confirms.
  Seconds(0.4);
  EXPECT_FALSE(ShopVisible());
  shop->CloseButtonClicked();  // not opened yet: ignored
  const int frames = FramesUntil([&] { return ShopVisible(); });
  EXPECT_NEAR(frames * kFrame, 0.1, 0.05);
  EXPECT_EQ(ActiveOverlay(), "");
  Seconds(0.35);
  EXPECT_TRUE(shop->IsPopupOpened());
  EXPECT_EQ(events, (std::vector<std::string>{"overlay opening LoadingOverlay", "overlay closed LoadingOverlay",
                                              "popup opened Shop"}));
  EXPECT_TRUE(shop->CloseButton().Button->Click());
  Seconds(0.25);
  EXPECT_EQ(ActivePopup(), "");
}

TEST_F(AsyncPopupViewTest, WithoutLoadingOverlayShowsAsSoonAsReady) {
  // The false turns the loading overlay off. The popup then appears once its 0.5 s are over, with
  // no overlay event in between.
  popups->Register(std::make_shared<M::AsyncPopupParams>("Shop", -1, false));
  const int frames = FramesUntil([&] { return ShopVisible(); });
  EXPECT_NEAR(frames * kFrame, 0.5, 0.05);
  EXPECT_EQ(shop->prepared, 1);
  for (const auto& e : events) EXPECT_EQ(e.find("overlay"), std::string::npos) << e;
}

TEST_F(AsyncPopupViewTest, RefusedConditionsCloseWithoutAnOverlay) {
  shop->conditionsMet = false;
  popups->Register(std::make_shared<M::AsyncPopupParams>("Shop"));
  Seconds(0.5);
  // The close is the only event, so the conditions are checked before a loading overlay opens and
  // before the popup counts as opened.
  EXPECT_EQ(events, std::vector<std::string>{"popup closed Shop"});
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_FALSE(ShopVisible());
}

TEST_F(AsyncPopupViewTest, DeadlineClosesAPopupWhoseContentTakesTooLong) {
  // 5 s of preparation against a deadline of 3 s, so the deadline is reached first.
  shop->prepareSeconds = 5.0f;
  popups->Register(std::make_shared<M::AsyncPopupParams>("Shop", 3));
  Frames(2);
  ASSERT_EQ(ActiveOverlay(), "LoadingOverlay");
  const int frames = FramesUntil([&] { return ActivePopup().empty(); }, 1000);
  EXPECT_NEAR(frames * kFrame, 3.2, 0.15);  // the deadline, tested every 0.1 s, then the closing tween
  EXPECT_TRUE(logs.Contains("[AsyncPopupView] : Waiting timer has finished. Closing popup!"));
  EXPECT_EQ(ActiveOverlay(), "");
  // Runs past the 5 s mark, when the content would have been ready. The counter still at 0 shows
  // that closing ended the preparation and did not just hide it.
  Seconds(3.0);
  EXPECT_EQ(shop->prepared, 0);
  EXPECT_FALSE(ShopVisible());
  EXPECT_EQ(events, (std::vector<std::string>{"overlay opening LoadingOverlay", "overlay closed LoadingOverlay",
                                              "popup closed Shop"}));
}

// This popup has no overlay of its own, so closing it must not close whichever overlay happens to
// be active. The 1 s wait also outlasts the 0.5 s preparation, which must not finish after the
// close.
TEST_F(AsyncPopupViewTest, ClosingWhilePreparingLeavesSomeoneElsesOverlayOpen) {
  popups->Register(std::make_shared<M::AsyncPopupParams>("Shop", -1, false));
  Frames(2);
  overlays->Open(std::make_shared<M::OverlayParams>("NoticeOverlay", false, true, false));
  popups->Close();
  Seconds(1.0);
  EXPECT_EQ(ActivePopup(), "");
  EXPECT_EQ(ActiveOverlay(), "NoticeOverlay");
  EXPECT_EQ(shop->prepared, 0);
  EXPECT_FALSE(ShopVisible());
}

}  // namespace
