/*
 * Covers what follows the end of the run: the character leaves its follower, the room takes over,
 * and the level completes either by itself or on request. Completion comes in two stages,
 * LevelCompleted first and the base class's Completed after a delay, and the fixture counts the
 * two signals separately. The timing checks stop just before and just after each deadline.
 */
#include <gtest/gtest.h>

#include "engine/core/SignalTestHook.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelBehaviour.h"
#include "game/room/AnimationController.h"
#include "game/room/HandController.h"
#include "game/room/LevelEvents.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/runner/BoxCollectable.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

using namespace runner_test;

struct RunnerEndTest : RunnerFixture {
  RunnerEndTest() {
    BuildLevel();
    connections.push_back(engine::Connect(S::RunnerPlayerBehaviour::RunnerEnded(), [this] { ++runnerEnded; }));
    connections.push_back(engine::Connect(S::BwLevelBehaviour::LevelCompleted(), [this](bool) { ++levelCompleted; }));
    connections.push_back(engine::Connect(S::LevelBehaviour::Completed(), [this](bool) { ++completed; }));
  }
  S::BwLevelBehaviour& Level() const { return *level->GetComponent<S::BwLevelBehaviour>(); }
  // Plays the contact with the tagged end object directly, so the character need not have run
  // there.
  void ReachTheEnd() { runner->OnBodyEntered(*level->Find("EndSlot/End")); }

  int runnerEnded = 0, levelCompleted = 0, completed = 0;
  // Declared after the counters that the callbacks write to, so it is destroyed before them.
  std::vector<engine::Connection> connections;
};

TEST_F(RunnerEndTest, TheEndTriggerSetsTheCharacterDownAndHandsOverToTheRoom) {
  // The speed is set directly, without a press, and a second of running takes the character away
  // from the path's start.
  follower->SetSpeed(8);
  Seconds(1);
  const glm::vec3 where = player->GetTransform().Position();
  runner->OnBodyEntered(*level->Find("Room"));  // an untagged volume does nothing
  EXPECT_EQ(runnerEnded, 0);

  ReachTheEnd();
  // The character moves from the follower to the level but keeps its world position, so there is
  // no visible jump.
  EXPECT_EQ(player->Parent(), level);
  EXPECT_NEAR(glm::length(player->GetTransform().Position() - where), 0, 1e-4f);
  EXPECT_FALSE(movement->IsEnabled());
  EXPECT_EQ(runnerEnded, 1);
  auto* hand = Find<S::HandController>("Room/Hands");
  EXPECT_TRUE(hand->IsRotate());  // activated: it takes taps two seconds later
  EXPECT_FALSE(hand->IsActive());
  // The path no longer begins with PlayerPath, because the character is now a direct child of the
  // level.
  EXPECT_EQ(Find<S::AnimationController>("Player/Figure")->CurrentAnimType(), S::AnimationType::Idle);
  Seconds(2.1);  // off the path: the follower runs on without the character
  EXPECT_NEAR(glm::length(player->GetTransform().Position() - where), 0, 1e-4f);
  EXPECT_TRUE(hand->IsActive());
}

TEST_F(RunnerEndTest, WithNothingBoughtTheLevelCompletesASecondAfterTheEnd) {
  ReachTheEnd();
  Seconds(0.95);
  EXPECT_EQ(levelCompleted, 0);
  Seconds(0.1);
  EXPECT_EQ(levelCompleted, 1);
  EXPECT_EQ(completed, 0);  // the base completion waits its own second
  Seconds(1.05);
  EXPECT_EQ(completed, 1);
}

TEST_F(RunnerEndTest, BoughtBoxesArePlacedInTheRoomAndTheLevelWaits) {
  auto* box = Find<S::BoxCollectable>("BoxSlot/Box");
  // One more than the price, since an equal amount does not buy.
  Inventory().AddMoney(static_cast<int>(box->Price()) + 1);
  box->OnBodyEntered(*player);
  ASSERT_EQ(Inventory().InventoryList().size(), 1u);

  ReachTheEnd();
  EXPECT_EQ(S::RoomBoxLocationController::Instance()->PlacedCount(), 1);
  // Well past the one second after which an empty inventory would have completed the level.
  Seconds(3);
  EXPECT_TRUE(Inventory().HasBoxToOpen());
  EXPECT_EQ(levelCompleted, 0);  // the end-level button or the last box decides
}

TEST_F(RunnerEndTest, TheEndLevelButtonCompletesTheLevelAfterItsDelay) {
  // The request carries a delay of 3 seconds. The first signal comes at once and the second only
  // after the delay, here between 2.9 and 3.1 seconds.
  engine::SignalTestHook::Raise(S::LevelEvents::LevelCompleteRequested(), true, 3);
  EXPECT_EQ(levelCompleted, 1);
  Seconds(2.9);
  EXPECT_EQ(completed, 0);
  Seconds(0.2);
  EXPECT_EQ(completed, 1);
}

TEST_F(RunnerEndTest, TheLevelCompletesOnlyOnceWhateverAsksForIt) {
  bool tweenCompleted = false;
  // Thirty seconds is far longer than the wait below, so the callback can only have run because
  // completion finished the tween early.
  engine::tweens::DelayedCall(30, [&] { tweenCompleted = true; });
  ReachTheEnd();
  Seconds(1.05);  // the end of the run completes it
  EXPECT_EQ(levelCompleted, 1);
  EXPECT_TRUE(tweenCompleted);  // every running tween was completed, callbacks included
  EXPECT_TRUE(Level().IsCompleted());

  engine::SignalTestHook::Raise(S::LevelEvents::LevelCompleteRequested(), true, 3);  // the end-level button, afterwards
  Level().LevelComplete(false, 0);
  // Long enough for both later requests, with delays of 3 and 0 seconds, to have shown up in the
  // counts.
  Seconds(5);
  EXPECT_EQ(levelCompleted, 1);
  EXPECT_EQ(completed, 1);
}

}  // namespace
