/*
 * Opens and closes the authored in-game panel through the panel manager and checks its level text
 * and end-level button. The fixture's constructor instantiates the template, registers its view
 * under the name the tests open, and looks up the two child objects. A test must begin by
 * asserting that view is set, since a child missing at setup is signalled by a null view.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/RegisterScreenComponents.h"
#include "tests/flow/FlowScene.h"

namespace {

using namespace flow_test;

struct InGamePanelTest : FlowScene {
  InGamePanelTest() {
    engine::RegisterUiComponents();
    Game::Scripts::RegisterScreenComponents();
    LoadStats();
    const char* source = std::getenv("BW_SOURCE_DIR");
    engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
    engine::Assets::ClearCache();
    std::string error;
    panel = engine::Assets::Instantiate("Templates/Screens/InGamePanel", panelsObject, &error);
    EXPECT_NE(panel, nullptr) << error;
    if (panel == nullptr) return;
    view = panel->GetComponent<S::InGamePanel>();
    panels->AddDefinition("AuthoredInGamePanel", *view);
    engine::GameObject* text = panel->Find("LevelBadge/LevelText");
    // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a missing child is
    // recorded with EXPECT and ends in a null view below.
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
  // The text is read at opening, so the change to 4 shows only after the panel is closed and
  // opened again.
  Player().SetPlayerLevel(4);
  Seconds(1);
  EXPECT_EQ(levelText->GetText(), "LEVEL 3");
  panels->Close();
  Seconds(0.2);
  panels->Open("AuthoredInGamePanel");
  EXPECT_EQ(levelText->GetText(), "LEVEL 4");
}

TEST_F(InGamePanelTest, TheEndLevelButtonShowsFromTheRunsEndUntilTheLevelCompletes) {
  ASSERT_NE(view, nullptr);
  panels->Open("AuthoredInGamePanel");
  EXPECT_FALSE(endLevelButton->ActiveSelf());
  view->OnRunnerEnded();
  EXPECT_TRUE(endLevelButton->ActiveSelf());
  view->OnLevelCompleted(true);
  EXPECT_FALSE(endLevelButton->ActiveSelf());

  // A panel opened again for the next level starts without the button.
  view->OnRunnerEnded();
  // Closed while the button is still showing and with no OnLevelCompleted, so the hidden state
  // seen next must come from closing or reopening.
  panels->Close();
  Seconds(0.2);
  panels->Open("AuthoredInGamePanel");
  EXPECT_FALSE(endLevelButton->ActiveSelf());
}

}  // namespace
