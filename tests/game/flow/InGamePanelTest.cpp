/*
 * Opens the authored in-game panel through the panel manager and checks its level text, its
 * end-level button and the coins that fly when an item is sold. The constructor instantiates the
 * real template under the base scene's panels object and looks up the parts that the cases read.
 * Game events are raised directly through SignalTestHook, so no room or runner has to be played.
 * What matters in most checks is whether the panel was open when the event came.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/SignalTestHook.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEvents.h"
#include "game/room/RoomComponents.h"
#include "game/screens/MovingCoinAnimator.h"
#include "game/screens/RegisterScreenComponents.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using namespace flow_test;
using Game::Scripts::LevelEvents;

struct InGamePanelTest : FlowScene {
  InGamePanelTest() {
    engine::RegisterUiComponents();
    Game::Scripts::RegisterScreenComponents();
    Game::Scripts::RegisterRoomComponents();  // the panel's level-end button
    LoadStats();
    const char* source = std::getenv("BW_SOURCE_DIR");
    // Replaces the base fixture's temporary assets folder, because the template under test is in
    // the source tree.
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    engine::Assets::ClearCache();
    std::string error;
    panel = engine::Assets::Instantiate("Templates/Screens/InGamePanel", panelsObject, &error);
    EXPECT_NE(panel, nullptr) << error;
    // Fatal assertions cannot be used in a constructor. A failed set-up leaves view null instead,
    // and each case asserts view before it touches the panel.
    if (panel == nullptr) return;
    view = panel->GetComponent<S::InGamePanel>();
    // The base scene already defines a bare "InGamePanel" without the authored children, so this
    // one gets a name of its own.
    panels->AddDefinition("AuthoredInGamePanel", *view);
    engine::GameObject* text = panel->Find("LevelBadge/LevelText");
    EXPECT_NE(text, nullptr);
    levelText = text ? text->GetComponent<engine::Text>() : nullptr;
    endLevelButton = panel->Find("EndLevelButton");
    EXPECT_NE(endLevelButton, nullptr);
    if (levelText == nullptr || endLevelButton == nullptr) view = nullptr;
  }

  engine::GameObject* panel = nullptr;
  S::InGamePanel* view = nullptr;
  engine::Text* levelText = nullptr;
  engine::GameObject* endLevelButton = nullptr;
};

TEST_F(InGamePanelTest, ShowsTheLevelReadAtOpening) {
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(panel->ActiveSelf());
  Player().SetPlayerLevel(3);
  panels->Open("AuthoredInGamePanel");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(levelText->GetText(), "LEVEL 3");
  Player().SetPlayerLevel(4);
  Seconds(1);
  // The text is set at opening and does not follow the player level, so a change to 4 shows up
  // only after the panel is reopened.
  EXPECT_EQ(levelText->GetText(), "LEVEL 3");
  panels->Close();
  // Four frames let the close finish before the same panel is opened again.
  Seconds(0.2);
  panels->Open("AuthoredInGamePanel");
  EXPECT_EQ(levelText->GetText(), "LEVEL 4");
}

TEST_F(InGamePanelTest, TheEndLevelButtonShowsFromTheRunsEndUntilTheLevelCompletes) {
  ASSERT_NE(view, nullptr);
  engine::SignalTestHook::Raise(LevelEvents::RunnerEnded());
  EXPECT_FALSE(endLevelButton->ActiveSelf());  // closed: the panel hears nothing
  panels->Open("AuthoredInGamePanel");
  EXPECT_FALSE(endLevelButton->ActiveSelf());
  engine::SignalTestHook::Raise(LevelEvents::RunnerEnded());
  EXPECT_TRUE(endLevelButton->ActiveSelf());
  engine::SignalTestHook::Raise(LevelEvents::LevelCompleted(), true);
  EXPECT_FALSE(endLevelButton->ActiveSelf());

  // A panel opened again for the next level starts without the button.
  engine::SignalTestHook::Raise(LevelEvents::RunnerEnded());
  panels->Close();
  Seconds(0.2);
  engine::SignalTestHook::Raise(LevelEvents::RunnerEnded());
  panels->Open("AuthoredInGamePanel");
  // Neither the button left showing at the close nor the run's end raised while the panel was
  // closed carries over into the new opening.
  EXPECT_FALSE(endLevelButton->ActiveSelf());
}

TEST_F(InGamePanelTest, ASoldItemFliesCoinsToTheCurrencyBarWhileThePanelIsOpen) {
  ASSERT_NE(view, nullptr);
  // The panel is still closed here, so the search has to include inactive objects.
  auto* coins = panel->GetComponentInChildren<S::MovingCoinAnimator>(true);
  ASSERT_NE(coins, nullptr);
  S::Item sold(1, S::ItemCategory::Clothes, "Scarf", 10, S::Damage::Worn, 40, S::Sender::Mother, false, false, "");
  panels->Open("AuthoredInGamePanel");
  // Counts the active direct children of the animator's object, which stand for the coins in
  // flight.
  auto flying = [coins] {
    int shown = 0;
    for (std::size_t i = 0; i < coins->GetGameObject().ChildCount(); ++i)
      shown += coins->GetGameObject().Child(i).ActiveSelf() ? 1 : 0;
    return shown;
  };
  Seconds(0.5);
  // Opening alone moves no coins, so those counted after the sale come from the sale.
  EXPECT_EQ(flying(), 0);
  engine::SignalTestHook::Raise(S::ItemBehaviour::ItemSold(), sold);
  Seconds(0.2);
  EXPECT_GT(flying(), 0);
}

}  // namespace
