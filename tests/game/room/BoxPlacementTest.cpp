// The room's box places and the shelf's item places: first free place in editor order, the
// animation into it, and what happens when everything is taken.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/ShelfController.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;

// Drives the room and shelf controllers of a small level that is written as JSON and instantiated
// for the test. The tests hand loose objects to PlaceItem, read the outcome that is settled at
// once, such as the return value, the parent and the counts, and then step the runtime to see
// where the animation has brought them. RemoveBox, AddItem and ReleaseLocation then change what is
// recorded as placed or free. The controllers are reached through their static instances, so the
// level has to be loaded before Room() or Shelf() is called.
constexpr float Frame = 0.02f;

struct BoxPlacementTest : RoomFixture {
  // World (room scale 2) > Holder > Room with three places; the shelf, with two places, in the level.
  BoxPlacementTest() {
    // The root's scale doubles the local positions below it: P0, P1 and P2 stand at world x 2, 4
    // and 6, and S0 at (0, 10, 0). The "@" entries refer to the ids further down, so an id and its
    // entry have to change together. Their order in the list is the order in which places are
    // filled.
    const nlohmann::json level = {
        {"name", "World"},
        {"scale", {2, 2, 2}},
        {"children",
         {{{"name", "Holder"},
           {"children",
            {{{"name", "Room"},
              {"components", {{{"type", "RoomBoxLocationController"}, {"boxLocations", {"@p0", "@p1", "@p2"}}}}},
              {"children",
               {{{"name", "P0"},
                 {"id", "p0"},
                 {"position", {1, 0, 0}},
                 {"components", {{{"type", "LocationBehaviour"}}}}},
                {{"name", "P1"},
                 {"id", "p1"},
                 {"position", {2, 0, 0}},
                 {"components", {{{"type", "LocationBehaviour"}}}}},
                {{"name", "P2"},
                 {"id", "p2"},
                 {"position", {3, 0, 0}},
                 {"components", {{{"type", "LocationBehaviour"}}}}}}}}}}},
          {{"name", "Shelf"},
           {"components", {{{"type", "ShelfController"}, {"itemLocationList", {"@s0", "@s1"}}}}},
           {"children",
            {{{"name", "S0"}, {"id", "s0"}, {"position", {0, 5, 0}}},
             {{"name", "S1"}, {"id", "s1"}, {"position", {1, 5, 0}}}}}}}}};
    Write("Levels/Room", level.dump());
    std::string error;
    world = engine::Assets::Instantiate("Levels/Room", nullptr, &error);
    // A constructor cannot use the ASSERT_ macros, because they return from a void function. A
    // failed load is therefore reported here together with the loader's message.
    EXPECT_NE(world, nullptr) << error;
    catalogue = Catalogue();
  }

  RoomBoxLocationController& Room() const { return *RoomBoxLocationController::Instance(); }
  ShelfController& Shelf() const { return *ShelfController::Instance(); }
  engine::GameObject& Place(const char* path) const { return *world->Find(path); }
  engine::GameObject& NewBox() const { return *catalogue->GetBox(0); }
  engine::GameObject& NewItem() { return runtime.CreateObject("Kept"); }
  // Adding a half before the cast rounds to the nearest frame, so a quotient just under a whole
  // number does not lose one. A quarter of a second is 12.5 frames and becomes 13, or 0.26 s.
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }

  engine::GameObject* world = nullptr;
  std::shared_ptr<ItemDataSO> catalogue;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(BoxPlacementTest, BoxesTakeThePlacesInOrderAndAFullRoomChangesNothing) {
  std::vector<engine::GameObject*> boxes;
  for (const char* place : {"Holder/Room/P0", "Holder/Room/P1", "Holder/Room/P2"}) {
    SCOPED_TRACE(place);
    engine::GameObject& box = NewBox();
    // Starting away from one makes the growth to full size, checked after a second, show that the
    // animation ran.
    box.GetTransform().SetLocalScale(glm::vec3(0.5f));
    ASSERT_TRUE(Room().PlaceItem(box.GetTransform()));
    // The parent changes within the call, although the box still has to travel there. The next box
    // can thus be placed at once and finds this place taken.
    EXPECT_EQ(box.Parent(), &Place(place));
    boxes.push_back(&box);
  }
  EXPECT_EQ(Room().GetFreeLocationCount(), 0);
  EXPECT_EQ(Room().GetBoxCapacity(), 3);

  engine::GameObject& extra = NewBox();
  // A position far from the places would reveal a refused box being moved, either now or by an
  // animation that was started anyway.
  extra.GetTransform().SetPosition(glm::vec3(9, 9, 9));
  EXPECT_FALSE(Room().PlaceItem(extra.GetTransform()));
  EXPECT_EQ(extra.Parent(), nullptr);
  EXPECT_EQ(Room().PlacedCount(), 3);

  // Scale reaches one after 1 s, the position after 2 s; both on the default ease (out quad).
  Run(1.0f);
  ExpectNear(boxes[0]->GetTransform().LocalScale(), glm::vec3(1.0f));
  // Out quad gives 1 - (1 - t)², and halfway through the two seconds that is 1 - 0.25 = 0.75. The
  // box set out from the origin, so it has covered three quarters of the way to x = 2 and is at
  // 1.5.
  ExpectNear(boxes[0]->GetTransform().Position(), Place("Holder/Room/P0").GetTransform().Position() * 0.75f);
  Run(1.0f);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    ExpectNear(boxes[i]->GetTransform().Position(), boxes[i]->Parent()->GetTransform().Position());
  ExpectNear(extra.GetTransform().Position(), glm::vec3(9, 9, 9));
  // The room object's scale sets the pace of tape cutting.
  EXPECT_FLOAT_EQ(boxes[1]->GetComponentInChildren<BoxBehaviour>()->Size(), 2.0f);
}

TEST_F(BoxPlacementTest, ABoxTakenByTheHandKeepsItsPlaceAndTheOthersSettleForAWhile) {
  engine::GameObject& first = NewBox();
  engine::GameObject& second = NewBox();
  ASSERT_TRUE(Room().PlaceItem(first.GetTransform()));
  ASSERT_TRUE(Room().PlaceItem(second.GetTransform()));
  // Past the two seconds of travel, so no placing animation still moves the boxes when one is
  // displaced by hand below.
  Run(2.2f);
  BoxBehaviour& staying = *first.GetComponentInChildren<BoxBehaviour>();
  // A floor under the places, and the staying box knocked off its place: while the others have
  // their physics on it falls and comes to rest; afterwards it is held where it came to rest.
  engine::GameObject& floor = runtime.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -3, 0});
  floor.AddComponent<engine::Collider>().SetGeometry(engine::ColliderGeometry::Box({40, 2, 40}));  // top at y = -2
  // Half a unit locally is a whole unit in the world under the scale of 2, which leaves room for a
  // visible fall once physics is on.
  staying.GetTransform().SetLocalPosition({0, 0.5f, 0});
  const float raisedY = staying.GetTransform().Position().y;
  ASSERT_NE(staying.Rb(), nullptr);

  Room().RemoveBox(second.GetTransform());
  EXPECT_EQ(Room().GetFreeLocationCount(), 1);  // the taken place stays taken
  EXPECT_FALSE(Room().AllLocationIsFree());
  // The checks bracket both switches: still kinematic at 1.9 s, physical by 2.1 s and at 6.9 s,
  // kinematic again by 7.1 s. Physics thus starts about two seconds after the removal and lasts
  // about five.
  Run(1.9f);
  EXPECT_TRUE(staying.Rb()->IsKinematic());
  EXPECT_FLOAT_EQ(staying.GetTransform().Position().y, raisedY);
  Run(0.2f);
  EXPECT_FALSE(staying.Rb()->IsKinematic());
  Run(4.8f);
  EXPECT_FALSE(staying.Rb()->IsKinematic());
  // The floor's top is at -2 and half the box's size is 1, so its centre comes to rest at -2 + 1 =
  // -1.
  EXPECT_NEAR(staying.GetTransform().Position().y, -1.0f, 0.02f) << "a box of world size 2 resting on the floor";
  Run(0.2f);
  EXPECT_TRUE(staying.Rb()->IsKinematic());
  runtime.DestroyImmediate(floor);
  Run(1.0f);
  EXPECT_NEAR(staying.GetTransform().Position().y, -1.0f, 0.02f) << "kinematic again: held without a floor";

  // Returning twice records the box once.
  Room().AddItem(second.GetTransform());
  Room().AddItem(second.GetTransform());
  EXPECT_EQ(Room().PlacedCount(), 2);
  Room().RemoveBox(first.GetTransform());
  Room().RemoveBox(second.GetTransform());
  // The two queries count different things. No box is recorded any more, so all count as free, yet
  // the two places handed out stay claimed and 3 - 2 = 1 is left for a new box.
  EXPECT_TRUE(Room().AllLocationIsFree());
  EXPECT_EQ(Room().GetFreeLocationCount(), 1);
}

TEST_F(BoxPlacementTest, AKeptItemMovesToItsShelfPlacePulsesAndShrinks) {
  engine::GameObject& item = NewItem();
  item.GetTransform().SetPosition(glm::vec3(4, 0, 0));
  ASSERT_TRUE(Shelf().PlaceItem(item.GetTransform()));
  // Unlike a box, the item hangs under the level's root and not under its place; it is merely
  // moved to where the place stands.
  EXPECT_EQ(item.Parent(), world);
  // Re-parenting keeps the world size: under the level's scale of 2 the local scale halves.
  const glm::vec3 start = item.GetTransform().LocalScale();
  ExpectNear(start, glm::vec3(0.5f));
  const glm::vec3 place = Place("Shelf/S0").GetTransform().Position();
  Run(0.7f);
  ExpectNear(item.GetTransform().Position(), place);
  ExpectNear(item.GetTransform().LocalScale(), start);
  Run(0.25f);
  // The pulse takes the local scale from 0.5 up to 0.75 and back in about a quarter of a second
  // each way, and the shrink to 0.2 follows it. The last check a second later shows that 0.2 is
  // final.
  ExpectNear(item.GetTransform().LocalScale(), start * 1.5f);
  Run(0.25f);
  ExpectNear(item.GetTransform().LocalScale(), start);
  Run(0.25f);
  ExpectNear(item.GetTransform().LocalScale(), glm::vec3(0.2f));
  Run(1.0f);
  ExpectNear(item.GetTransform().LocalScale(), glm::vec3(0.2f));
}

TEST_F(BoxPlacementTest, AFullShelfRefusesAndAReleasedPlaceIsUsedAgain) {
  engine::GameObject& first = NewItem();
  ASSERT_TRUE(Shelf().PlaceItem(first.GetTransform()));
  ASSERT_TRUE(Shelf().PlaceItem(NewItem().GetTransform()));
  engine::GameObject& third = NewItem();
  third.GetTransform().SetPosition(glm::vec3(7, 0, 0));
  EXPECT_FALSE(Shelf().PlaceItem(third.GetTransform()));
  EXPECT_EQ(third.Parent(), nullptr);

  // A position no place stands at frees nothing.
  Shelf().ReleaseLocation(glm::vec3(0, 5.1f, 0));
  EXPECT_TRUE(logs.Contains("no shelf place stands at"));
  EXPECT_FALSE(Shelf().PlaceItem(third.GetTransform()));

  // Places are matched by position with some tolerance, so a rounding difference of a millionth
  // still finds S0. The third item then gets S0 although S1 is still held.
  Shelf().ReleaseLocation(Place("Shelf/S0").GetTransform().Position() + glm::vec3(1e-6f, 0, 0));
  ASSERT_TRUE(Shelf().PlaceItem(third.GetTransform()));
  Run(0.8f);
  ExpectNear(third.GetTransform().Position(), Place("Shelf/S0").GetTransform().Position());
}

TEST_F(BoxPlacementTest, AShelfPlaceAtTheFarAwayPositionIsStillAPlace) {
  // The place's coordinates have no say in whether it counts as free: S0 comes first in the list
  // and is handed out even at a height of 1000.
  Place("Shelf/S0").GetTransform().SetPosition(glm::vec3(0, 1000, 0));
  engine::GameObject& item = NewItem();
  ASSERT_TRUE(Shelf().PlaceItem(item.GetTransform()));
  Run(0.8f);
  ExpectNear(item.GetTransform().Position(), glm::vec3(0, 1000, 0));
}

}  // namespace
