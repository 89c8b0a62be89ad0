// The game controller's part in saving: stats load when it is created, and changes reach the
// settings store on pause and quit, without waiting for the store's timer.
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "game/flow/GameFlowComponents.h"
#include "tests/game/stats/StatsFixture.h"

namespace {

using Game::Scripts::GameController;
using GameControllerTest = stats_testing::StatsFixture;

TEST_F(GameControllerTest, CreationLoadsThePlayersStats) {
  Settings().SetInt("PlayerLevel", 12);
  Game::Scripts::RegisterGameFlowComponents();
  auto component = engine::ComponentRegistry::Create("GameController");
  ASSERT_NE(dynamic_cast<GameController*>(component.get()), nullptr);

  runtime.CreateObject("GameController").AddComponent<GameController>();
  EXPECT_EQ(Data().PlayerLevel(), 12);
  EXPECT_TRUE(Settings().HasKey("LeaderboardPosition"));
}

TEST_F(GameControllerTest, PauseAndQuitSaveTheChangedStatsButResumeDoesNot) {
  runtime.CreateObject("GameController").AddComponent<GameController>();
  runtime.Step(kFrame);
  Data().SetCurrencyAmount(10);
  runtime.SetApplicationPaused(true);
  EXPECT_EQ(Settings().GetInt("CurrencyAmount"), 10);
  EXPECT_FALSE(Settings().HasPendingChanges());

  runtime.SetApplicationPaused(false);
  Data().SetCurrencyAmount(20);
  runtime.SetApplicationPaused(false);
  EXPECT_EQ(Settings().GetInt("CurrencyAmount"), 10);

  runtime.RunQuitPath();
  EXPECT_EQ(Settings().GetInt("CurrencyAmount"), 20);
  EXPECT_FALSE(Settings().HasPendingChanges());
}

}  // namespace
