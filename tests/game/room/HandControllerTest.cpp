// The whole hand cycle on a small room: activation, looking around, a tap that fetches a box, the
// cut, the opening, the menu, and each way a decision ends; a shelf item brought back and sold;
// the level-end check. Taps and drags are the input controller's events at the screen points of
// the objects, on a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiComponents.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/FloatingTextElement.h"
#include "game/room/HandController.h"
#include "game/room/InputController.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEndButton.h"
#include "game/room/LevelEvents.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "game/room/ShelfController.h"
#include "tests/game/room/RoomFixture.h"

namespace {

using namespace Game::Scripts;
using room_testing::RoomFixture;
using json = nlohmann::json;

// Plays the room through its public entry points: raised input signals, the menu's button handlers
// and stepped time. Build saves an inventory, loads the level, places the boxes and activates the
// hand; Fetch taps a box and waits for the knife; CutAndOpen drags until the tape is gone and
// waits for the menu. A test then presses a button and compares the money, the saved inventory
// string, the hand's state and the count of level-end requests. These steps depend on one another
// in that order, since the hand ignores input that comes too early.
constexpr float Frame = 0.02f;

json Point(const char* name, const char* id, json position) {
  return {{"name", name}, {"id", id}, {"position", position}};
}

json Button(const char* name, const char* id) {
  return {{"name", name},
          {"id", id},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}};
}

// Camera at the player's eyes looking down at two box places and a shelf of `shelfPlaces` places;
// the boxes are unit boxes of the small catalogue, the items small spheres.
json RoomScene(int shelfPlaces) {
  // The list starts as an explicit empty array, so a shelf without places still has a valid field.
  // The children need no such start, because push_back turns a null JSON value into an array.
  json shelf = {{"name", "Shelf"},
                {"components", {{{"type", "ShelfController"}, {"itemLocationList", json::array()}}}}};
  for (int i = 0; i < shelfPlaces; ++i) {
    const std::string id = "s" + std::to_string(i);
    // The reference and the id of the child added below are built from the same string, which
    // keeps list and children in step. Places stand 0.4 apart from x = 1.5, so the second is at
    // 1.9.
    shelf["components"][0]["itemLocationList"].push_back("@" + id);
    shelf["children"].push_back(Point(("Place" + std::to_string(i)).c_str(), id.c_str(), {1.5 + 0.4 * i, 1, 2}));
  }
  // The knife starts inactive and its particle system does not play by itself. That system still
  // counts in the particle checks of the cutting test, beside the copies made of the template.
  const json hands = {
      {"name", "Hands"},
      {"id", "hands"},
      {"position", {0, 1.0, 0.5}},
      {"children",
       {{{"name", "Right"},
         {"id", "right"},
         {"position", {0.25, 0, 0}},
         {"children",
          {{{"name", "Knife"},
            {"id", "knife"},
            {"active", false},
            {"children",
             {{{"name", "Fx"}, {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}}}}}}}},
        {{"name", "Left"}, {"id", "left"}, {"position", {-0.25, 0, 0}}}}}};
  // The player stands at z = -2, so the carry point lies at (0, 0.8, -0.8) and the show point at
  // (0, 1.3, -1) in the world. The sensitivity of 100 and the limits of ±60 degrees are the
  // numbers behind the angles expected in the activation test.
  const json player = {{"name", "Player"},
                       {"position", {0, 0, -2}},
                       {"components",
                        {{{"type", "HandController"},
                          {"hand", "@hands"},
                          {"rightHand", "@right"},
                          {"leftHand", "@left"},
                          {"knife", "@knife"},
                          {"rotateSensitivity", 100},
                          {"rotateYMax", 60},
                          {"rotateYMin", -60},
                          {"boxPosition", "@carry"},
                          {"itemPosition", "@show"},
                          {"fpsCam", "@fps"},
                          {"cutCam", "@cut"},
                          {"cutParticleTemplate", "Fx/Sparks"}}}},
                       {"children",
                        {Point("Carry", "carry", {0, 0.8, 1.2}),
                         Point("Show", "show", {0, 1.3, 1.0}),
                         {{"name", "Fps"}, {"id", "fps"}, {"active", false}},
                         {{"name", "Cut"}, {"id", "cut"}, {"active", false}},
                         hands}}};
  // The behaviour sits on Menu itself while the Panel with the buttons starts hidden, so hiding
  // the Panel leaves the behaviour's own object active.
  const json menu = {{"name", "Menu"},
                     {"components",
                      {{{"type", "RectTransform"}},
                       {{"type", "SellOrKeepMenuBehaviour"},
                        {"sellButton", "@sell"},
                        {"keepButton", "@keep"},
                        {"exitButton", "@exit"}}}},
                     {"children",
                      {{{"name", "Panel"},
                        {"active", false},
                        {"components", {{{"type", "RectTransform"}}}},
                        {"children", {Button("Sell", "sell"), Button("Keep", "keep"), Button("Exit", "exit")}}}}}};
  const json canvas = {
      {"name", "Canvas"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {menu,
        {{"name", "Texts"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "FloatingTextSpawnController"}, {"floatingTextTemplate", "Ui/Text"}}}}},
        {{"name", "EndLevel"},
         {"components",
          {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}, {{"type", "LevelEndButton"}}}}}}}};
  const json places = {
      {"name", "Places"},
      {"children",
       {{{"name", "Locations"},
         {"components", {{{"type", "RoomBoxLocationController"}, {"boxLocations", {"@l0", "@l1"}}}}},
         {"children",
          {{{"name", "L0"}, {"id", "l0"}, {"position", {-1, 0, 1}}, {"components", {{{"type", "LocationBehaviour"}}}}},
           {{"name", "L1"},
            {"id", "l1"},
            {"position", {1, 0, 1}},
            {"components", {{{"type", "LocationBehaviour"}}}}}}}}}}};
  // The MainCamera tag is what lets ScreenPoint find this camera through Camera::Main. It hangs
  // under the level and not under the player, and its pitch of 30 degrees brings the floor places
  // into view.
  return {
      {"name", "Level"},
      {"children",
       {{{"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 1.6, -2}},
         {"rotation", {30, 0, 0}},
         {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
        places,
        shelf,
        player,
        {{"name", "Inventory"}, {"components", {{{"type", "InventoryController"}, {"itemDataSo", "Items/Catalogue"}}}}},
        canvas}}};
}

struct HandControllerTest : RoomFixture {
  HandControllerTest() {
    // The level and the assets name their components by string, so these types have to be
    // registered before Build instantiates anything.
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    // Drag divides by this same width and height to get scaled positions; changing one without the
    // other would send drags to the wrong point.
    engine::Screen::SetSize(1080, 1920);
    // The sphere of radius 0.15 is what a tap on a shelf item has to hit.
    Write("Items/Holder", R"({"name": "Holder", "components": [{"type": "ItemBehaviour"},
                              {"type": "Collider", "shape": "Sphere", "radius": 0.15, "isTrigger": true}]})");
    // The collider is 0.5 high and centred at 0.25, so the box's origin lies at its base. That is
    // why taps and drags aim 0.25 above the origin. The band's scale along z is the measure of how
    // much tape is left.
    Write("Items/Box", R"({"name": "Box", "children": [{"name": "Mount", "position": [0, 0.3, 0]},
      {"name": "BoxModel", "components": [{"type": "BoxBehaviour", "band": "@band", "bandStartPoint": "@start", "catchPoint": "@catch",
                                           "catchLeftPoint": "@cl", "catchRightPoint": "@cr"},
                                          {"type": "Collider", "shape": "Box", "size": [0.6, 0.5, 0.6], "center": [0, 0.25, 0]}],
       "children": [{"name": "Band", "id": "band", "position": [0, 0.5, 0.3]}, {"name": "Start", "id": "start", "position": [0, 0.5, -0.3]},
                    {"name": "Catch", "id": "catch", "position": [0, 0.6, 0]}, {"name": "CL", "id": "cl", "position": [-0.35, 0.2, 0]},
                    {"name": "CR", "id": "cr", "position": [0.35, 0.2, 0]}]}]})");
    Write("Items/Model", R"({"name": "Model"})");
    Write("Fx/Sparks", R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
    Write(
        "Ui/Text",
        R"({"name": "Floating", "components": [{"type": "RectTransform"}, {"type": "FloatingTextElement", "text": "@t"}],
                         "children": [{"name": "T", "id": "t", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    LoadStats();
    // The handler just counts, so a test can tell one request from none or from two.
    connections.push_back(engine::Connect(LevelEvents::LevelCompleteRequested(), [this](bool, float) { ++levelEnds; }));
  }

  // Builds the room with `boxes` (catalogue ids) owned and placed, and the hand activated.
  void Build(std::vector<int> boxes, int shelfPlaces = 2, std::string saved = {}) {
    // A record is an id and a flag: 1 for an unopened box, 0 for an item already kept. Saved
    // records come first, so Build({0, 1}, 1, "4:0,") stores "4:0,0:1,1:1,".
    std::string text = std::move(saved);
    for (int id : boxes) text += std::to_string(id) + ":1,";
    // Inventory and money are set before the level exists, so its controllers find them however
    // early they read.
    Data().SetInventoryList(text);
    Data().SetCurrencyAmount(100);
    Write("Levels/Room", RoomScene(shelfPlaces).dump());
    std::string error;
    level = engine::Assets::Instantiate("Levels/Room", nullptr, &error);
    ASSERT_NE(level, nullptr) << error;
    hand = level->GetComponentInChildren<HandController>();
    menu = SellOrKeepMenuBehaviour::Instance();
    inventory = InventoryController::Instance();
    inventory->PlaceAllBox();
    hand->Activate();
    // The boxes' travel and the hand's activation take about two seconds each and run side by
    // side, so 2.3 s covers both.
    Run(2.3f);  // boxes in their places, room positions recorded, hand active
  }

  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }
  std::vector<BoxBehaviour*> Boxes() const { return runtime.FindObjectsOfType<BoxBehaviour>(); }
  BoxBehaviour* BoxAt(int location) const {
    return level->Find("Places/Locations/L" + std::to_string(location))->GetComponentInChildren<BoxBehaviour>();
  }
  glm::vec2 ScreenPoint(glm::vec3 world) const { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
  void Tap(glm::vec3 world) { engine::SignalTestHook::Raise(InputController::PointerDown(), ScreenPoint(world)); }
  void TapBox(BoxBehaviour& box) { Tap(box.GetTransform().Position() + glm::vec3(0, 0.25f, 0)); }
  // One drag event over the world point: scaled screen position and movement.
  void Drag(glm::vec3 world, glm::vec2 scaledDelta) {
    // The drag signal carries positions as fractions of the screen, while taps carry pixels.
    const glm::vec2 p = ScreenPoint(world) / glm::vec2(1080, 1920);
    engine::SignalTestHook::Raise(InputController::ScaledDragging(), glm::vec3(p, 0), glm::vec3(scaledDelta, 0));
  }
  // One is an uncut tape and zero a fully cut one.
  float BandLength(BoxBehaviour& box) const { return box.Band()->LocalScale().z; }
  // Taps a box and lets the whole fetch run (4.1 s), so the knife is over the tape.
  BoxBehaviour& Fetch(int location) { return Fetch(*BoxAt(location)); }
  // Taking the box itself lets a test fetch one again after it was sent back, without looking it
  // up under a place.
  BoxBehaviour& Fetch(BoxBehaviour& box) {
    TapBox(box);
    // The wait ends at 30 × 0.2 = 6 s, so a fetch that gets stuck fails the check below instead of
    // hanging the run.
    for (int i = 0; i < 30 && !hand->IsCut(); ++i) Run(0.2f);
    EXPECT_TRUE(hand->IsCut());
    return box;
  }
  // Cuts the tape of the box in the hands and waits for the menu.
  void CutAndOpen(BoxBehaviour& box) {
    // In this room of size one, nine drags finish the tape, since a drag leaves three quarters of
    // what was there. The limit of twelve gives some slack and ends the loop if the cutting
    // stalls.
    for (int i = 0; i < 12 && hand->IsCut(); ++i) {
      Drag(box.GetTransform().Position() + glm::vec3(0, 0.25f, 0), {0, -0.05f});
      Run(Frame);
    }
    // After the cut the right hand returns for 1 s, the box opens half a second later and the menu
    // follows 2 s after that: 3.5 s in all, with 0.1 s to spare.
    Run(1.0f + 2.6f);
    EXPECT_TRUE(menu->Container()->ActiveSelf());
  }
  int FloatingTexts() const { return static_cast<int>(runtime.FindObjectsOfType<FloatingTextElement>().size()); }
  std::string Saved() const { return Data().InventoryList(); }

  engine::GameObject* level = nullptr;
  HandController* hand = nullptr;
  SellOrKeepMenuBehaviour* menu = nullptr;
  InventoryController* inventory = nullptr;
  std::vector<engine::Connection> connections;
  int levelEnds = 0;
};

TEST_F(HandControllerTest, ActivationShowsTheHandsAndLooksAroundOnlyAfterTwoSeconds) {
  // Build is not used here, because it would run past the two seconds whose beginning this test
  // examines.
  Data().SetInventoryList("0:1,");
  Write("Levels/Room", RoomScene(1).dump());
  level = engine::Assets::Instantiate("Levels/Room", nullptr, nullptr);
  ASSERT_NE(level, nullptr);
  hand = level->GetComponentInChildren<HandController>();
  EXPECT_FALSE(hand->Hand()->ActiveSelf());
  hand->Activate();
  EXPECT_TRUE(hand->Hand()->ActiveSelf());
  EXPECT_EQ(hand->Hand()->GetTransform().LocalScale(), glm::vec3(0.0f));
  engine::Transform& view = hand->GetTransform();
  // This drag and the one at 1.9 s come before the hand is active. Had either counted, the yaw
  // checked below would no longer be zero.
  engine::SignalTestHook::Raise(InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {0.5f, 0, 0});
  Run(1.9f);
  engine::SignalTestHook::Raise(InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {0.5f, 0, 0});
  EXPECT_NEAR(view.LocalEulerAngles().y, 0.0f, 1e-3f);
  Run(0.2f);
  EXPECT_NEAR(hand->Hand()->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  engine::SignalTestHook::Raise(InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {0.5f, 0, 0});
  // The turn is movement × sensitivity × frame time: 0.5 × 100 × 0.02 = 1 degree.
  EXPECT_NEAR(view.LocalEulerAngles().y, 0.5f * 100 * Frame, 1e-3f);

  // A yaw of 350 reads as -10, and a long drag stops at the limit.
  view.SetLocalEulerAngles({0, 350, 0});
  engine::SignalTestHook::Raise(InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {0, 0, 0});
  // An empty drag still passes through the limits. Taken as it stands, 350 would exceed the
  // maximum of 60 and the view would jump; read as -10 it stays where it was.
  EXPECT_NEAR(view.LocalEulerAngles().y, 350.0f, 1e-2f);
  engine::SignalTestHook::Raise(InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {-30, 0, 0});
  // The drag asks for -30 × 100 × 0.02 = -60 degrees, which from -10 would be -70. The limit holds
  // it at -60, and that reads back as 300.
  EXPECT_NEAR(view.LocalEulerAngles().y, 300.0f, 1e-2f);
}

TEST_F(HandControllerTest, ATapFetchesTheBoxAndATapDuringTheFetchIsIgnored) {
  Build({0, 1});
  BoxBehaviour& first = *BoxAt(0);
  BoxBehaviour& second = *BoxAt(1);
  Tap({0, 3, 5});  // nothing there
  EXPECT_EQ(hand->SelectedBoxBehaviour(), nullptr);
  TapBox(first);
  EXPECT_EQ(hand->SelectedBoxBehaviour(), &first);
  // The menu learns its item at the tap, long before it opens, so a second tap that got through
  // would show up here as well as in the hand.
  ASSERT_NE(menu->SelectedItem(), nullptr);
  EXPECT_EQ(menu->SelectedItem()->Id(), 0);
  EXPECT_FALSE(hand->HearsTaps());
  EXPECT_FALSE(hand->IsRotate());
  // The box leaves the room's record as soon as it is tapped, not when it reaches the hands.
  EXPECT_EQ(RoomBoxLocationController::Instance()->PlacedCount(), 1);

  Run(1.0f);
  const double tapped = engine::Time::GameTime() - 1.0;
  // The hand no longer listens to the signal at this point, so raising it would prove little. The
  // direct call checks that the handler itself refuses while a box is being fetched.
  hand->OnPointerDown(
      ScreenPoint(second.GetTransform().Position() + glm::vec3(0, 0.25f, 0)));  // straight to the handler
  EXPECT_EQ(hand->SelectedBoxBehaviour(), &first);
  EXPECT_EQ(menu->SelectedItem()->Id(), 0);
  // 1 + 0.3 + 1 + 0.5 + 0.3 + 1 seconds of moves before the knife is over the tape.
  Run(3.0f);
  EXPECT_FALSE(hand->IsCut());
  while (!hand->IsCut() && engine::Time::GameTime() - tapped < 5.0) Run(Frame);
  EXPECT_NEAR(engine::Time::GameTime() - tapped, 4.1, 6 * Frame);  // each link may start a frame late
  EXPECT_TRUE(hand->Knife()->ActiveSelf());
  EXPECT_NEAR(first.GetGameObject().Parent()->GetTransform().Position().y, 0.0f, 1e-3f);  // set down on the floor
  // The right hand waits 0.15 above the end of the tape where the cut begins.
  const glm::vec3 knifeAt = first.BandStartPoint()->Position() + glm::vec3(0, 0.15f, 0);
  EXPECT_NEAR(glm::distance(hand->RightHand()->Position(), knifeAt), 0.0f, 1e-3f);
}

TEST_F(HandControllerTest, DownwardDragsOverTheBoxCutAQuarterOfTheWayEachAndTheMenuOpensAfterItsDelay) {
  Build({0, 1});
  BoxBehaviour& box = Fetch(0);
  const glm::vec3 onBox = box.GetTransform().Position() + glm::vec3(0, 0.25f, 0);
  Drag(onBox, {0, 0.05f});       // upward: nothing
  Drag({0, 3, 6}, {0, -0.05f});  // misses every box: nothing
  EXPECT_FLOAT_EQ(BandLength(box), 1.0f);
  for (int i = 0; i < 8; ++i) Drag(onBox, {0, -0.05f});  // all within one frame
  EXPECT_NEAR(BandLength(box), 0.1001f, 1e-4f);          // 0.75^8
  EXPECT_TRUE(hand->IsCut());
  // Eight cuts in a single frame made one copy of the sparks: the copies are limited by time and
  // not by the number of drags.
  EXPECT_EQ(static_cast<int>(runtime.FindObjectsOfType<engine::ParticleSystem>().size()),
            2);  // the knife's own and one copy
  // Long enough for the next cut to spawn sparks again, which brings the count to three.
  Run(0.16f);
  // The ninth drag would leave 0.1001 × 0.75 = 0.075. That is short enough to count as cut
  // through, where 0.1001 was not, and the band is hidden.
  Drag(onBox, {0, -0.05f});
  EXPECT_FALSE(hand->IsCut());
  EXPECT_FALSE(box.Band()->GetGameObject().ActiveSelf());
  EXPECT_EQ(static_cast<int>(runtime.FindObjectsOfType<engine::ParticleSystem>().size()), 3);

  Run(1.0f + 0.45f);  // the right hand comes back, then half a second
  EXPECT_FALSE(box.IsOpen());
  Run(0.1f);
  EXPECT_TRUE(box.IsOpen());
  Run(1.9f);
  EXPECT_FALSE(menu->Container()->ActiveSelf());
  Run(0.1f);
  EXPECT_TRUE(menu->Container()->ActiveSelf());
  Run(2.0f);  // the item has risen to the show point and spins
  ItemBehaviour& item = *box.ItemBehaviour();
  EXPECT_TRUE(item.Model()->ActiveSelf());
  EXPECT_NEAR(item.GetTransform().Position().y, hand->ItemPosition()->Position().y, 1e-3f);
  EXPECT_TRUE(item.IsRotating());
}

TEST_F(HandControllerTest, ASmallRoomCutsInOneDragEvent) {
  Build({0});
  BoxBehaviour& box = Fetch(0);
  // A drag cuts 0.25 divided by the room's size. Here that is 1.25, which is held to the whole
  // tape, so the length ends at exactly zero and not below it. The short movement of 0.01 is
  // enough because the share comes from the size.
  box.SetSize(0.2f);  // 0.25 / 0.2 is past the whole way
  Drag(box.GetTransform().Position() + glm::vec3(0, 0.25f, 0), {0, -0.01f});
  EXPECT_FALSE(hand->IsCut());
  EXPECT_EQ(BandLength(box), 0.0f);
}

TEST_F(HandControllerTest, SellPaysTheWorthShrinksTheBoxAwayAndFreesTheHands) {
  Build({2, 1});
  // Places are filled in the order of the saved list, so place 0 holds the box with id 2.
  BoxBehaviour& box = Fetch(0);
  CutAndOpen(box);
  menu->SellButtonClick();
  menu->SellButtonClick();  // a second press before the menu closed
  // The item is worth 30, so 100 becomes 130; a second payment would have made it 160. Money and
  // inventory change at the press, ahead of the animation.
  EXPECT_EQ(inventory->Money(), 130);
  EXPECT_EQ(Saved(), "1:1,");
  Run(1.05f);
  EXPECT_EQ(hand->SelectedBoxBehaviour(), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(hand->HearsTaps());
  EXPECT_TRUE(hand->IsRotate());
  EXPECT_TRUE(inventory->HasBoxToOpen());  // the other box
  Run(1.0f);
  EXPECT_EQ(levelEnds, 0);
}

TEST_F(HandControllerTest, KeepingTheLastBoxesItemPutsItOnTheShelfAndEndsTheLevelTwoSecondsLater) {
  Build({3});
  BoxBehaviour& box = Fetch(0);
  // The item is fetched from the box beforehand, because the box is destroyed after the decision
  // while the item lives on at the shelf.
  ItemBehaviour* item = box.ItemBehaviour();
  CutAndOpen(box);
  menu->KeepButtonOnClick();
  // The record stays and just its flag drops from 1 to 0, turning an owned box into a kept item.
  EXPECT_EQ(Saved(), "3:0,");
  Run(1.05f);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(hand->HearsTaps());
  ASSERT_NE(item, nullptr);
  EXPECT_NEAR(glm::distance(item->GetTransform().Position(), level->Find("Shelf/Place0")->GetTransform().Position()),
              0.0f, 1e-3f);
  // About one second after the decision the hands are already free, but the level-end request is
  // still to come; one more second brings it, exactly once.
  EXPECT_EQ(levelEnds, 0);
  Run(1.0f);
  EXPECT_EQ(levelEnds, 1);
}

TEST_F(HandControllerTest, KeepingWithAFullShelfSendsTheBoxBackAsABoxAndSaysSo) {
  Build({0, 1}, 1, "4:0,");  // the one shelf place holds a kept item
  BoxBehaviour& box = Fetch(1);
  CutAndOpen(box);
  menu->KeepButtonOnClick();
  EXPECT_EQ(FloatingTexts(), 1);
  // The string is the one Build stored, so the refused box keeps its flag of 1.
  EXPECT_EQ(Saved(), "4:0,0:1,1:1,");  // nothing became a kept item
  // The hand lets go at the press and does not wait for the box's way back, which takes the time
  // run below.
  EXPECT_EQ(hand->SelectedBoxBehaviour(), nullptr);
  EXPECT_TRUE(hand->IsRotate());
  EXPECT_TRUE(hand->HearsTaps());
  Run(1.0f + 1.5f + 0.1f);  // closing delay, the return, the tape restored
  EXPECT_EQ(Boxes().size(), 2u);
  // The box's parent is what travels, so its position is compared with the one recorded when the
  // box first settled in the room.
  EXPECT_NEAR(glm::distance(box.GetGameObject().Parent()->GetTransform().Position(), box.RoomPosition()), 0.0f, 1e-3f);
  EXPECT_FALSE(box.IsOpen());
  EXPECT_EQ(RoomBoxLocationController::Instance()->PlacedCount(), 2);
  Run(2.0f);
  EXPECT_EQ(levelEnds, 0);
}

TEST_F(HandControllerTest, ExitSendsTheBoxBackAndTheHandsAreFreeAgain) {
  Build({0});
  BoxBehaviour& box = Fetch(0);
  CutAndOpen(box);
  menu->ExitButtonOnClick();
  EXPECT_EQ(hand->SelectedBoxBehaviour(), nullptr);
  EXPECT_TRUE(hand->HearsTaps());
  EXPECT_EQ(Saved(), "0:1,");
  // Covers the closing delay, the way back and the restoring of the tape, after which the box has
  // to look unopened: band shown at full length, item model hidden.
  Run(3.0f);
  EXPECT_TRUE(box.Band()->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(BandLength(box), 1.0f);
  EXPECT_FALSE(box.ItemBehaviour()->Model()->ActiveSelf());
  EXPECT_TRUE(inventory->HasBoxToOpen());
  // It can be fetched and opened again.
  Fetch(box);
  EXPECT_EQ(hand->SelectedBoxBehaviour(), &box);
}

TEST_F(HandControllerTest, AShelfItemTappedComesUpForANewDecisionAndIsSold) {
  Build({}, 2, "1:0,");
  ItemBehaviour* kept = nullptr;
  // The saved list holds a single kept item and no boxes, so the loop can find just that one.
  for (ItemBehaviour* item : runtime.FindObjectsOfType<ItemBehaviour>()) kept = item;
  ASSERT_NE(kept, nullptr);
  Run(1.0f);  // on its place
  Tap(kept->GetTransform().Position());
  EXPECT_FALSE(hand->HearsTaps());
  // The menu is still closed at 0.9 s and open at 1.05 s, so the item takes about a second to come
  // up.
  Run(0.9f);
  EXPECT_FALSE(menu->Container()->ActiveSelf());
  Run(0.15f);
  EXPECT_EQ(hand->SelectedItem(), &kept->GetTransform());
  EXPECT_TRUE(menu->Container()->ActiveSelf());
  EXPECT_EQ(Saved(), "1:0,");  // a game killed while deciding still has it
  menu->SellButtonClick();
  // This item is worth 20, so 100 becomes 120, and its record goes with it, leaving the saved
  // string empty.
  EXPECT_EQ(inventory->Money(), 120);
  EXPECT_EQ(Saved(), "");
  EXPECT_TRUE(hand->HearsTaps());
  EXPECT_EQ(hand->SelectedItem(), nullptr);
  Run(0.6f);
  EXPECT_TRUE(runtime.FindObjectsOfType<ItemBehaviour>().empty());  // nothing left to sell twice
  Run(2.0f);
  EXPECT_EQ(levelEnds, 0);  // a shelf sale raises no ItemSold
}

TEST_F(HandControllerTest, AShelfItemLeftUndecidedGoesBackToItsPlaceAndIntoTheInventory) {
  Build({}, 2, "1:0,");
  ItemBehaviour* kept = runtime.FindObjectsOfType<ItemBehaviour>().front();
  Run(1.0f);
  // Read after the item has settled, so the same point serves both as the target of the taps and
  // as the position it must return to.
  const glm::vec3 place = kept->GetTransform().Position();
  Tap(place);
  Run(1.1f);
  EXPECT_EQ(Saved(), "1:0,");
  menu->ExitButtonOnClick();
  EXPECT_EQ(Saved(), "1:0,");  // once, not twice
  // The way back has to finish before the next tap, which aims at the place and would otherwise
  // miss the item.
  Run(1.0f);
  EXPECT_NEAR(glm::distance(kept->GetTransform().Position(), place), 0.0f, 1e-3f);
  EXPECT_TRUE(hand->HearsTaps());

  Tap(place);  // and kept again: still the one record
  Run(1.1f);
  menu->KeepButtonOnClick();
  EXPECT_EQ(Saved(), "1:0,");
}

}  // namespace
