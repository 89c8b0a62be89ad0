// The whole run with the physics world delivering the contacts: the character runs the path
// through a box it can afford, money and an obstacle, and reaches the room.
#include <gtest/gtest.h>

#include "engine/core/SignalTestHook.h"
#include "game/room/InputController.h"
#include "game/room/LevelEvents.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/runner/BoxCollectable.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

using namespace runner_test;

struct RunThroughTest : RunnerFixture {
  RunThroughTest() {
    BuildLevel(WithPhysics, &error);
    connections.push_back(engine::Connect(S::LevelEvents::RunnerEnded(), [this] { ++runnerEnded; }));
    connections.push_back(
        engine::Connect(S::InventoryController::MoneyAdded(), [this](int amount) { added.push_back(amount); }));
    connections.push_back(
        engine::Connect(S::InventoryController::MoneyLost(), [this](int amount) { lost.push_back(amount); }));
  }
  std::string error;
  int runnerEnded = 0;
  std::vector<int> added, lost;
  std::vector<engine::Connection> connections;
};

TEST_F(RunThroughTest, TheRunBuysCollectsPaysAndEndsInTheRoom) {
  ASSERT_NE(level, nullptr) << error;
  auto* box = Find<S::BoxCollectable>("BoxSlot/Box");
  const int price = static_cast<int>(box->Price());
  Inventory().AddMoney(price + 20);
  added.clear();

  engine::SignalTestHook::Raise(S::InputController::PointerDown(), {0.5f, 0.5f});
  Seconds(10);  // 60 units at 8 per second, and a little more

  EXPECT_EQ(runnerEnded, 1);
  EXPECT_EQ(player->Parent(), level);
  ASSERT_EQ(Inventory().InventoryList().size(), 1u);  // the box, bought on the way
  EXPECT_EQ(added, std::vector<int>{25});             // the money, once: it was gone before a second pass
  EXPECT_EQ(lost, (std::vector<int>{price, 15}));     // the box's price, then the obstacle
  EXPECT_EQ(Inventory().Money(), 20 + 25 - 15);
  EXPECT_EQ(S::RoomBoxLocationController::Instance()->PlacedCount(), 1);
}

}  // namespace
