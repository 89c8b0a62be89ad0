/*
 * Drives whole level cycles on the base fixture's scene and compares the recorded events, panels,
 * player level and logs with what each case expects. A cycle runs from backend readiness through
 * fade-in, level build and fade-out to completion, the game-over panel and the next transition.
 * StartGame sets it going, and SecondsUntil moves the virtual clock to a chosen moment. Cases that
 * call inGame->Initialize themselves bypass the game controller, so they load the stats first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SignalTestHook.h"
#include "engine/core/Time.h"
#include "game/screens/LoadingIndicator.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using namespace flow_test;

struct LevelCycleTest : FlowScene {
  // The base scene has no game-over panel. A case that wants one has to add it before the first
  // level ends, or the cycle goes on without it.
  FakeGameOverPanel& AddGameOverPanel() { return AddView<FakeGameOverPanel>("GameOverPanel"); }
};

TEST_F(LevelCycleTest, NothingLoadsBeforeTheBackendIsReady) {
  // Passing false leaves the controller's ready callback stored in the test controller, so
  // start-up stays at the point where it waits for the backend.
  StartGame(false);
  Seconds(5);
  EXPECT_EQ(ActivePanel(), "LoadingPanel");
  EXPECT_FALSE(S::GameController::IsInitialized());
  EXPECT_EQ(inGame->CurrentLevel(), nullptr);
  EXPECT_TRUE(events.empty());
}

// The loading bar must never look stuck: it moves while the backend is awaited, never claims to be
// done before it is, and is full by the time the cover has hidden it.
TEST_F(LevelCycleTest, TheLoadingBarMovesWhileWaitingAndIsFullOnceCovered) {
  // The base scene's loading panel is bare, so the bar is added before StartGame opens the panel.
  auto& indicator = panels->GetDefinition("LoadingPanel")->GetGameObject().AddComponent<S::LoadingIndicator>();
  StartGame(false);
  Seconds(0.3);
  const float early = indicator.Progress();
  EXPECT_GT(early, 0.1f);
  Seconds(60);
  EXPECT_GT(indicator.Progress(), early);
  // Even after a minute of waiting the bar has to stay short of full, which leaves room for the
  // jump to 1 once the game is covered.
  EXPECT_LT(indicator.Progress(), 0.95f);
  MakeBackendReady();
  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  EXPECT_FLOAT_EQ(indicator.Progress(), 1.0f);
}

TEST_F(LevelCycleTest, OneCycleRunsInOrderAndTheNextLevelFollows) {
  FakeGameOverPanel& gameOver = AddGameOverPanel();
  StartGame();
  EXPECT_TRUE(S::GameController::IsInitialized());

  // Covered first: the level is built only once the fade-in is over.
  EXPECT_EQ(events, std::vector<std::string>{"Begin TRANSITION"});
  const double built = SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  EXPECT_NEAR(built, kFadeIn, 2 * kFrame);
  EXPECT_EQ(LevelName(), "Level a");
  // All three later events happen in the frame that ends the fade-in: the level starts, the game
  // is reported as started and the cover begins to lift.
  EXPECT_EQ(events, (std::vector<std::string>{"Begin TRANSITION", "Started", "GameStarted", "End TRANSITION"}));
  Seconds(0.2);
  EXPECT_EQ(ActivePanel(), "InGamePanel");

  // The level completes after its own delay, then one second passes before the game-over panel.
  SecondsUntil([&] { return events.back() == "GameoverPanel"; });
  EXPECT_EQ(events, (std::vector<std::string>{"Begin TRANSITION", "Started", "GameStarted", "End TRANSITION",
                                              "Completed(true)", "GameoverPanel"}));
  // The 2 s are the completeDelay that the base fixture wrote into the level file.
  EXPECT_NEAR(Between("Started", "Completed(true)"), 2.0, 2 * kFrame);
  EXPECT_NEAR(Between("Completed(true)", "GameoverPanel"), 1.0, 2 * kFrame);
  Seconds(0.2);
  EXPECT_EQ(ActivePanel(), "GameOverPanel");
  ASSERT_NE(gameOver.received, nullptr);
  EXPECT_TRUE(gameOver.received->IsSuccess);
  // The reward is checked as a range, 10 to 19 inclusive, because the exact amount is not fixed by
  // the test.
  EXPECT_GE(gameOver.received->EarnedCoin, 10);
  EXPECT_LE(gameOver.received->EarnedCoin, 19);

  // Nothing moves on until the player has collected the coins.
  Seconds(5);
  EXPECT_EQ(Player().PlayerLevel(), 1);
  S::LevelBehaviour* firstLevel = inGame->CurrentLevel();
  // A plain pointer could not tell whether the level was destroyed. This reference turns false
  // when its object goes.
  engine::Ref<engine::GameObject> firstLevelObject(&firstLevel->GetGameObject());

  ClearEvents();
  // Plays the part of the player collecting the coins. The level's end, the raised player level
  // and the next transition all follow inside this call, so they are checked without running a
  // frame.
  gameOver.received->OnCompleted();
  EXPECT_EQ(events, (std::vector<std::string>{"GameEnded(true)", "Begin TRANSITION"}));
  EXPECT_EQ(Player().PlayerLevel(), 2);
  EXPECT_TRUE(Player().FirstLevelCompleted());
  // Destruction of the old level and the closing of its panel take effect with the next frame.
  runtime.Step(kFrame);
  EXPECT_FALSE(firstLevelObject) << "the finished level is destroyed";
  EXPECT_EQ(ActivePanel(), "");

  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  EXPECT_EQ(LevelName(), "Level b");
  EXPECT_EQ(events, (std::vector<std::string>{"GameEnded(true)", "Begin TRANSITION", "Started", "GameStarted",
                                              "End TRANSITION"}));
}

TEST_F(LevelCycleTest, PlayerLevelPicksTheLevelByModulo) {
  struct Case {
    int playerLevel;
    const char* level;
  };
  LoadStats();
  // Player levels count from 1 and the list from 0, so the index is (level - 1) % 3: level 4 gives
  // 0, "a", and level 5 gives 1, "b".
  for (const Case& c : {Case{1, "Level a"}, Case{3, "Level c"}, Case{4, "Level a"}, Case{5, "Level b"}}) {
    SCOPED_TRACE(c.playerLevel);
    Player().SetPlayerLevel(c.playerLevel);
    ASSERT_TRUE(inGame->Initialize(nullptr));
    EXPECT_EQ(LevelName(), c.level);
    // The level is let go, and the frame after it clears the object away, so the next round starts
    // from an empty scene.
    inGame->Dispose();
    runtime.Step(kFrame);
  }
}

TEST_F(LevelCycleTest, AFailedLevelIsReplayedAndTheFirstEndIsCountedOnce) {
  // Overwrites the fixture's file, so it has to come before StartGame leads to the level being
  // loaded.
  WriteLevel("a", 1000.0f);  // ends only when the test says so
  FakeGameOverPanel& gameOver = AddGameOverPanel();
  StartGame();
  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  Seconds(1);

  // Raises the signal itself instead of calling Complete on the level, so the failure arrives at
  // once.
  engine::SignalTestHook::Raise(S::LevelBehaviour::Completed(), false);
  SecondsUntil([&] { return gameOver.received != nullptr; });
  ASSERT_NE(gameOver.received, nullptr);
  EXPECT_FALSE(gameOver.received->IsSuccess);
  ClearEvents();
  gameOver.received->OnCompleted();
  EXPECT_EQ(events.front(), "GameEnded(false)");
  EXPECT_EQ(Player().PlayerLevel(), 1);
  // A lost level also sets this flag, while the player level stays at 1 and brings the same level
  // back.
  EXPECT_TRUE(Player().FirstLevelCompleted());

  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  EXPECT_EQ(LevelName(), "Level a");
}

TEST_F(LevelCycleTest, TheLevelEndsOnlyOnceForOneCompletion) {
  AddGameOverPanel();
  StartGame();
  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  SecondsUntil([&] { return events.back() == "Completed(true)"; });
  // A second completion of the same level after the controller let go of it changes nothing.
  engine::SignalTestHook::Raise(S::LevelBehaviour::Completed(), true);
  // Longer than the one-second pause before the game-over panel, so a second ending would have
  // been logged by now.
  Seconds(2);
  EXPECT_EQ(logs.Count("GameoverPanel"), 1);
}

TEST_F(LevelCycleTest, WithoutAGameOverPanelTheLevelStillEnds) {
  StartGame();
  SecondsUntil([&] { return events.back() == "Completed(true)"; });
  // Both events are accepted because the next transition begins in the same call as the level's
  // end, so "GameEnded(true)" may no longer be the last record when the condition is checked.
  const double ended =
      SecondsUntil([&] { return events.back() == "GameEnded(true)" || events.back() == "Begin TRANSITION"; });
  EXPECT_NEAR(ended, 1.0, 2 * kFrame);
  EXPECT_TRUE(logs.Contains("No GameOverPanel in the scene"));
  EXPECT_EQ(Player().PlayerLevel(), 2);
  SecondsUntil([&] { return LevelName() == "Level b"; });
  EXPECT_EQ(LevelName(), "Level b");
}

TEST_F(LevelCycleTest, ARestartEndsTheLevelWithoutTheGameOverPanel) {
  FakeGameOverPanel& gameOver = AddGameOverPanel();
  WriteLevel("a", 1000.0f);
  StartGame();
  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  engine::SignalTestHook::Raise(S::InGamePanel::LevelRestarted(), false);
  // A restart does not raise the player level, so the same list entry is picked again.
  EXPECT_EQ(Player().PlayerLevel(), 1);
  SecondsUntil([&] { return inGame->CurrentLevel() != nullptr; });
  EXPECT_EQ(LevelName(), "Level a");
  // The level that was restarted can no longer end the new cycle's level.
  EXPECT_EQ(gameOver.received, nullptr);
}

TEST_F(LevelCycleTest, ALevelThatCannotBeBuiltStopsTheCycleWithAClearError) {
  struct Case {
    std::vector<std::string> levels;
    const char* error;
  };
  // The first file is valid but has no components, and the second is cut off and cannot be parsed.
  // The "missing" case has no file at all, and the last case has an empty level list.
  std::ofstream(assets / "Levels" / "Level_empty.json") << R"({"name": "Empty"})";
  std::ofstream(assets / "Levels" / "Level_broken.json") << R"({"name": )";
  for (const Case& c : {Case{{"missing"}, "Level Levels/Level_missing for player level 1 could not be loaded"},
                        Case{{"broken"}, "Level Levels/Level_broken for player level 1 could not be loaded"},
                        Case{{"empty"}, "has no LevelBehaviour"}, Case{{}, "no level names"}}) {
    SCOPED_TRACE(c.error);
    // Cleared for each case, so that the counts below belong to this round alone.
    logs.lines.clear();
    inGame->SetLevels(c.levels);
    // The initialized flag outlives a controller. Without the reset, the controller created for
    // the next case would not start its game again.
    TestGameController::ForgetInitialized();
    if (game != nullptr) runtime.Destroy(game->GetGameObject());
    // Lets the destruction of the old controller take effect before a new one is created.
    runtime.Step(kFrame);
    StartGame();
    // Time for a whole fade-in and fade-out with half a second to spare, 1.5 s in all.
    Seconds(kFadeIn + kFadeOut + 0.5);
    EXPECT_EQ(inGame->CurrentLevel(), nullptr);
    EXPECT_EQ(runtime.FindObject("Empty"), nullptr) << "nothing of a failed level stays in the scene";
    EXPECT_EQ(logs.Count(c.error), 1);
    EXPECT_FALSE(coverObject->ActiveSelf()) << "the cover is lifted again";
    // It does not try again and again.
    Seconds(10);
    EXPECT_EQ(logs.Count(c.error), 1);
    // One transition in more than ten seconds shows that the failure did not start another cycle.
    EXPECT_EQ(logs.Count("Begin TRANSITION"), 1);
  }
}

TEST_F(LevelCycleTest, ABrokenLevelIsSkippedForTheNextOneInTheList) {
  // The first component is valid and the second has an unknown type, so the load fails with part
  // of the level already described. The error path /components/1/type counts from 0 and points at
  // the second one.
  std::ofstream(assets / "Levels" / "Level_broken.json")
      << R"({"name": "Broken", "components": [{"type": "SelfCompletingLevel"}, {"type": "Teleporter"}]})";
  inGame->SetLevels({"a", "broken", "c"});
  LoadStats();
  Player().SetPlayerLevel(2);
  ASSERT_TRUE(inGame->Initialize(nullptr));
  runtime.Step(kFrame);
  // Player level 2 picks index 1, "broken", and the search moves on to index 2, "c". The player
  // level itself is not changed by the skip.
  EXPECT_EQ(LevelName(), "Level c");
  EXPECT_EQ(Player().PlayerLevel(), 2);
  EXPECT_EQ(logs.Count("Level Levels/Level_broken for player level 2 could not be loaded"), 1);
  EXPECT_TRUE(logs.Contains("Level_broken.json: /components/1/type")) << "the error names the file and the field";
  EXPECT_EQ(runtime.FindObject("Broken"), nullptr);
}

TEST_F(LevelCycleTest, DoAfterInitializedRunsOnceTheGameIsInitialized) {
  int initializedRaised = 0;
  engine::Connection c = engine::Connect(S::GameController::Initialized(), [&](bool) { ++initializedRaised; });
  int early = 0, late = 0;
  S::GameController::DoAfterInitialized([&] { ++early; });
  StartGame(false);
  // A callback registered before initialization is held back, even though the controller already
  // exists.
  EXPECT_EQ(early, 0);
  MakeBackendReady();
  EXPECT_EQ(early, 1);
  S::GameController::DoAfterInitialized([&] { ++late; });
  // Once the game is initialized the callback runs inside the call, so no frame is needed.
  EXPECT_EQ(late, 1);
  EXPECT_EQ(initializedRaised, 1);
  // Later cycles leave the initialized state alone.
  Seconds(8);
  // Without a game-over panel a round takes about 3.5 s: 0.5 for the fade-in, 2 for the level and
  // 1 before its end. Two rounds therefore fit into the 8 s.
  EXPECT_EQ(initializedRaised, 1);
  EXPECT_EQ(early, 1);
}

TEST_F(LevelCycleTest, PauseAndQuitSaveTheChangedStats) {
  StartGame();
  Player().SetPlayerLevel(7);
  // The setter changes the stats in memory, and the settings store keeps its old value until a
  // save.
  EXPECT_NE(engine::Settings().GetInt("PlayerLevel"), 7);
  runtime.SetApplicationPaused(false);
  EXPECT_NE(engine::Settings().GetInt("PlayerLevel"), 7) << "resuming saves nothing";
  runtime.SetApplicationPaused(true);
  EXPECT_EQ(engine::Settings().GetInt("PlayerLevel"), 7);
  // A new value, so that the check after quitting cannot pass on what the pause saved.
  Player().SetPlayerLevel(8);
  runtime.RunQuitPath();
  EXPECT_EQ(engine::Settings().GetInt("PlayerLevel"), 8);
}

}  // namespace
