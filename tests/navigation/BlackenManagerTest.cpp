/*
 * Checks where the dimming background sits, how opaque it is and which objects it carries while
 * popups and overlays come and go. The fixture puts a Dim image and a Hud with two liftable
 * objects beside the roots of the shared scene and hands them to the manager. Each test then
 * drives the popup or overlay manager and reads the result from the object tree. Only the first
 * test runs frames; the others rely on Open, CloseNow and unanimated overlays taking effect within
 * the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/navigation/NavigationScene.h"

namespace {

using namespace nav_test;

struct BlackenManagerTest : ::testing::Test, NavigationScene {
  BlackenManagerTest() {
    engine::GameObject& ui = *panelsObject->Parent();
    background = &runtime.CreateObject("Dim", &ui);
    image = &background->AddComponent<engine::Image>();
    image->SetColor({0.05f, 0.05f, 0.1f, 0.6f});
    background->SetActive(false);
    hud = &runtime.CreateObject("Hud", &ui);
    // With this child in front, Coins starts at index 1 and NoticeHelp at index 2, so an index of
    // 0 after a lift shows a real move.
    runtime.CreateObject("HudFirst", hud);
    coins = &runtime.CreateObject("Coins", hud);
    noticeHelp = &runtime.CreateObject("NoticeHelp", hud);

    engine::GameObject& object = runtime.CreateObject("Blacken");
    // The object stays inactive until SetReferences has run, so the manager becomes active with
    // its references in place.
    object.SetActive(false);
    blacken = &object.AddComponent<TarvoNavigation::BlackenManager>();
    // Coins is lifted for popup A; NoticeHelp is lifted for an overlay type and for popup B.
    blacken->SetReferences(popupsObject, overlaysObject, background,
                           {{coins, nullptr, {"A"}}, {noticeHelp, nullptr, {"NoticeOverlay", "B"}}});
    object.SetActive(true);
  }
  bool UnderPopupRoot() const { return background->Parent() == popupsObject && background->SiblingIndex() == 0; }
  bool UnderOverlayRoot() const { return background->Parent() == overlaysObject && background->SiblingIndex() == 0; }
  void OpenOverlay(const std::string& type) {
    overlays->Open(std::make_shared<M::OverlayParams>(type, false, true, false));
  }

  engine::GameObject* background = nullptr;
  engine::Image* image = nullptr;
  engine::GameObject* hud = nullptr;
  engine::GameObject* coins = nullptr;
  engine::GameObject* noticeHelp = nullptr;
  TarvoNavigation::BlackenManager* blacken = nullptr;
};

TEST_F(BlackenManagerTest, BackgroundFollowsPopupsAndHidesAfterTheLastOne) {
  EXPECT_FLOAT_EQ(blacken->InitialAlpha(), 0.6f);
  popups->Register("C");
  Frames(2);
  ASSERT_EQ(ActivePopup(), "C");
  EXPECT_TRUE(background->ActiveSelf());
  EXPECT_TRUE(UnderPopupRoot());
  EXPECT_FLOAT_EQ(image->Alpha(), 0.6f);

  // Lets the opening animation, about 0.3 s long, finish before the close.
  Seconds(0.4);
  popups->Close();
  const int closed = FramesUntil([&] { return ActivePopup().empty(); });
  ASSERT_GE(closed, 0);
  EXPECT_TRUE(background->ActiveSelf());  // a further popup may follow
  const int hidden = FramesUntil([&] { return !background->ActiveSelf(); });
  EXPECT_GE(hidden, 2);
  EXPECT_LE(hidden, 5);
}

TEST_F(BlackenManagerTest, OverlayOverAPopupTakesTheBackgroundAndGivesItBack) {
  popups->Open("C");
  ASSERT_TRUE(UnderPopupRoot());
  OpenOverlay("NoticeOverlay");
  EXPECT_TRUE(UnderOverlayRoot());
  overlays->Close();
  EXPECT_TRUE(background->ActiveSelf());
  EXPECT_TRUE(UnderPopupRoot());

  // No popup is left under the next overlay, so closing that overlay hides the background instead
  // of handing it back.
  popups->CloseNow();
  OpenOverlay("LoadingOverlay");
  EXPECT_TRUE(UnderOverlayRoot());
  overlays->Close();
  EXPECT_FALSE(background->ActiveSelf());
}

TEST_F(BlackenManagerTest, PopupOpeningUnderAnOverlayLeavesTheBackgroundBehindTheOverlay) {
  OpenOverlay("LoadingOverlay");
  popups->Open("A");
  EXPECT_TRUE(UnderOverlayRoot());
  // While an overlay is open, popup content types lift nothing.
  EXPECT_EQ(coins->Parent(), hud);
}

TEST_F(BlackenManagerTest, TransparentPopupOpensWithoutDimming) {
  popups->PopupsWithTransparentBackground = {"B"};
  popups->Open("B");
  EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
  // Only the alpha is changed; the colour set in the fixture stays.
  EXPECT_FLOAT_EQ(image->Color().r, 0.05f);
  popups->CloseNow();
  EXPECT_FLOAT_EQ(image->Alpha(), 0.6f);
}

TEST_F(BlackenManagerTest, ChosenObjectsAreLiftedAboveTheDimmingWhileTheirContentIsOpen) {
  popups->Open("A");
  EXPECT_EQ(coins->Parent(), background);
  EXPECT_EQ(noticeHelp->Parent(), hud);
  popups->CloseNow();
  EXPECT_EQ(coins->Parent(), hud);

  OpenOverlay("NoticeOverlay");
  EXPECT_EQ(noticeHelp->Parent(), background);
  overlays->Close();
  EXPECT_EQ(noticeHelp->Parent(), hud);
  // A returned object becomes the first child of its old parent; its former index 2 is not
  // restored.
  EXPECT_EQ(noticeHelp->SiblingIndex(), 0);
}

TEST_F(BlackenManagerTest, TheWalkStopsAtTheFirstLiftedObject) {
  // B lifts the second object; the first one goes back home before it.
  popups->Open("A");
  ASSERT_EQ(coins->Parent(), background);
  // A is still open here, yet the type opened last decides what is lifted.
  popups->Open("B");
  EXPECT_EQ(coins->Parent(), hud);
  EXPECT_EQ(noticeHelp->Parent(), background);
}

}  // namespace
