/*
 * Plays contacts by calling OnBodyEntered on the box, the money and the obstacle, then checks the
 * purse, the inventory and whether the objects are still in the level. Purchases and payments take
 * effect inside the call, while tinting, shrinking and removal need frames, so those tests step
 * the clock before looking. The last two tests cover placement: lanes, bobbing, turning and random
 * scattering along the path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/room/Item.h"
#include "game/room/MoneyPlacer.h"
#include "game/runner/BoxCollectable.h"
#include "game/runner/MoneyCollectable.h"
#include "game/runner/ObstacleBehaviour.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

using namespace runner_test;

struct CollectablesTest : RunnerFixture {
  // The level has to be built first: Find searches it, and the build's one frame has run Start on
  // the collectables.
  CollectablesTest() {
    BuildLevel();
    box = Find<S::BoxCollectable>("BoxSlot/Box");
    money = Find<S::MoneyCollectable>("MoneySlot/Money");
    obstacle = Find<S::ObstacleBehaviour>("ObstacleSlot/Barrier");
  }
  // Sets the purse to exactly this amount by emptying it first, whatever earlier steps left in it.
  void GiveMoney(int amount) {
    Inventory().RemoveMoney(Inventory().Money());
    Inventory().AddMoney(amount);
  }
  int Price() const { return static_cast<int>(box->Price()); }
  glm::vec4 Background() const { return Find<engine::Renderer>("BoxSlot/LabelBack")->GetMaterial().GetColor(); }

  S::BoxCollectable* box = nullptr;
  S::MoneyCollectable* money = nullptr;
  S::ObstacleBehaviour* obstacle = nullptr;
};

TEST_F(CollectablesTest, ABoxShowsThePriceOfTheItemInsideOnAnAffordabilityColour) {
  ASSERT_NE(box->ItemInside(), nullptr);
  EXPECT_GT(box->Price(), 0);
  EXPECT_EQ(Find<engine::TextMesh>("BoxSlot/Label")->Text(), fmt::format("${}", box->Price()));
  // With a price of 40, a purse of 41 gives the affordable colour, while 40 and 39 both give the
  // other one.
  struct Case {
    int moneyOverPrice;
    glm::vec4 color;
  };
  for (const Case& c : {Case{1, S::BoxCollectable::AffordableColor}, Case{0, S::BoxCollectable::TooExpensiveColor},
                        Case{-1, S::BoxCollectable::TooExpensiveColor}}) {
    SCOPED_TRACE(c.moneyOverPrice);
    GiveMoney(Price() + c.moneyOverPrice);
    // The tint follows the purse in the frame update, so a frame has to pass before the colour is
    // read.
    runtime.Step(1.0 / 60);
    EXPECT_EQ(Background(), c.color);
  }
}

TEST_F(CollectablesTest, AnAffordableBoxIsBoughtAndShrinksAway) {
  GiveMoney(Price() + 5);
  box->OnBodyEntered(*player);
  EXPECT_EQ(Inventory().Money(), 5);
  ASSERT_EQ(Inventory().InventoryList().size(), 1u);
  EXPECT_TRUE(Inventory().InventoryList()[0].IsContainer);
  // No frame has run since the purchase, so the box can still be asked for its item.
  EXPECT_EQ(Inventory().InventoryList()[0].ItemId, box->ItemInside()->Id());
  Seconds(0.6);
  // The whole slot goes, label included, and not just the box inside it.
  EXPECT_EQ(level->Find("BoxSlot"), nullptr);
}

TEST_F(CollectablesTest, ABoxTooDearIsTouchedOnceAndNeverOfferedAgain) {
  GiveMoney(Price());  // equal is not enough
  engine::GameObject& stranger = runtime.CreateObject("Stranger");
  box->OnBodyEntered(stranger);  // not the player: nothing happens
  EXPECT_FALSE(box->IsTouched());
  box->OnBodyEntered(*player);
  EXPECT_TRUE(box->IsTouched());
  // The purse would now be enough, so only the earlier touch can keep the second entry from
  // buying.
  GiveMoney(Price() + 100);
  box->OnBodyEntered(*player);
  Seconds(1);
  EXPECT_TRUE(Inventory().InventoryList().empty());
  EXPECT_EQ(Inventory().Money(), Price() + 100);
  EXPECT_NE(level->Find("BoxSlot"), nullptr);
  EXPECT_EQ(Background(), S::BoxCollectable::AffordableColor);  // it keeps being tinted
}

TEST_F(CollectablesTest, MoneyPaysOnEveryEntryUntilItIsGone) {
  GiveMoney(0);
  money->OnBodyEntered(*player);
  money->OnBodyEntered(*player);
  // Two entries at 25 each, paid into the inventory and into the player's stored currency alike.
  EXPECT_EQ(Inventory().Money(), 50);
  EXPECT_EQ(S::PlayerData::Instance().CurrencyAmount(), 50);
  Seconds(1.9);  // shrinks in 0.3 s, then 1.7 s more
  EXPECT_NE(level->Find("MoneySlot"), nullptr);
  Seconds(0.2);
  EXPECT_EQ(level->Find("MoneySlot"), nullptr);
}

TEST_F(CollectablesTest, AnObstacleChargesOnEveryEntry) {
  GiveMoney(100);
  obstacle->OnBodyEntered(*player);
  obstacle->OnBodyEntered(*player);
  // Two entries at 15 each: 100 - 30 = 70.
  EXPECT_EQ(Inventory().Money(), 70);
  engine::GameObject& stranger = runtime.CreateObject("Stranger");
  obstacle->OnBodyEntered(stranger);
  EXPECT_EQ(Inventory().Money(), 70);
}

TEST_F(CollectablesTest, CollectablesStandInTheirLaneAndBobAndSpinThere) {
  const engine::GameObject& moneyObject = money->GetGameObject();
  EXPECT_FLOAT_EQ(moneyObject.GetTransform().LocalPosition().x, 1);
  const float startY = moneyObject.GetTransform().Position().y;
  // The slot's own follower is off after Start, so the slot stays at its place on the path.
  EXPECT_FALSE(level->Find("MoneySlot")->GetComponent<engine::SplineFollower>()->IsEnabled());
  std::set<int> heights;
  for (int i = 0; i < 30; ++i) {
    Seconds(0.1);
    // The height after the first frame serves as the bottom of the bob, so the rise should stay
    // between 0 and BobHeight.
    const float rise = moneyObject.GetTransform().Position().y - startY;
    EXPECT_GE(rise, -1e-4f);
    EXPECT_LE(rise, S::BaseCollectableBehaviour::BobHeight + 1e-4f);
    // Heights are sorted into hundredths of a unit, so a rise of 0.237 counts as 23. More than
    // five different values in three seconds show real movement.
    heights.insert(static_cast<int>(rise * 100));
  }
  EXPECT_GT(heights.size(), 5u);  // it moves
  // The box's own turn is one of -30 .. 20 degrees in steps of 10. The spin has turned every box
  // by the same small angle on top, so the turns differ from each other by whole steps.
  runtime.DestroyImmediate(*level);
  std::vector<float> yaws;
  for (int i = 0; i < 16; ++i) {
    BuildLevel();
    // Looked up afresh in each level, because the box field still points into the one destroyed
    // above.
    float yaw = Find<S::BoxCollectable>("BoxSlot/Box")->GetGameObject().GetTransform().LocalEulerAngles().y;
    // Brings the angle into -180 to 180, so that 330 is compared as -30.
    yaws.push_back(yaw > 180 ? yaw - 360 : yaw);
    runtime.DestroyImmediate(*level);
  }
  // Measuring from the lowest turn cancels the shared spin: -29.9 and 10.1 are 40 degrees apart,
  // which is 4 whole steps. The widest possible spread is 50, from -30 to 20.
  const float lowest = *std::min_element(yaws.begin(), yaws.end());
  EXPECT_GE(lowest, -30.01f);
  for (float yaw : yaws) {
    const float steps = (yaw - lowest) / 10;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << yaw;
    EXPECT_LE(yaw - lowest, 50.01f);
  }
}

TEST_F(CollectablesTest, AMoneyPlacerScattersItsGroupBetweenATenthAndNineTenthsOfThePathInALane) {
  auto& placer = level->AddComponent<S::MoneyPlacer>();  // the whole level as one group
  // Placement is random, so it is repeated to give a value outside the range more chances to show
  // up.
  for (int round = 0; round < 10; ++round) {
    placer.PlaceMoneys();
    for (const char* slot : {"BoxSlot", "MoneySlot"}) {
      SCOPED_TRACE(slot);
      engine::GameObject* parent = level->Find(slot);
      const float relative = parent->GetComponent<engine::SplineFollower>()->RelativePosition();
      EXPECT_GE(relative, 0.1f);
      EXPECT_LE(relative, 0.9f);
      const glm::vec3 local = parent->Child(0).GetTransform().LocalPosition();
      // Exact comparison works here, since the three lanes are whole numbers that a float holds
      // exactly.
      EXPECT_TRUE(local.x == -1 || local.x == 0 || local.x == 1) << local.x;
      EXPECT_FLOAT_EQ(local.y, S::BaseCollectableBehaviour::LaneHeight);
    }
  }
}

}  // namespace
