// The game's own room template, played through pointer samples as the window delivers mouse
// presses and finger touches: the touch catcher, the input controller and the hand together.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SignalTestHook.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/PointerInput.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/HandController.h"
#include "game/room/InventoryController.h"
#include "game/room/LevelEvents.h"
#include "game/room/RoomComponents.h"
#include "game/screens/DragTutorial.h"
#include "game/screens/HoldTutorial.h"
#include "game/screens/TutorialController.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;
using namespace Game::Scripts;

// Adds the room, its camera and one chosen box to the screens fixture, then lets the hands become
// active, so each test begins at the point where the player can tap.
struct UnboxingRoomTest : ScreensFixture {
  UnboxingRoomTest() {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterRoomComponents();
    engine::Screen::SetSize(1080, 1920);
    engine::PointerInput::Clear();
    // The inventory has to be stored before the room is built and PlaceAllBox is called.
    Data().SetInventoryList("3:1,");
    // The tag makes this the camera that Camera::Main() returns, which OnScreen needs to turn
    // world points into touch positions.
    Build({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
    std::string error;
    room = engine::Assets::Instantiate("Templates/Room/UnboxingRoom", nullptr, &error);
    EXPECT_NE(room, nullptr) << error;
    // A constructor can't use ASSERT, so it leaves early with hand and box still null.
    if (room == nullptr) return;
    InventoryController::Instance()->PlaceAllBox();
    hand = room->GetComponentInChildren<HandController>();
    hand->Activate();
    Seconds(3.0);  // boxes placed, the view settled on the first-person rig, the hands active
    // Looked up last because the boxes are placed only after the room exists.
    box = room->GetComponentInChildren<BoxBehaviour>();
  }
  ~UnboxingRoomTest() override { engine::PointerInput::Clear(); }

  glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
  // Runs a frame after each sample so that press, moves and release are handled one at a time and
  // not all in the same frame.
  void Sample(engine::PointerSample::Phase phase, glm::vec2 at, int id) {
    engine::PointerInput::Push(engine::PointerSample{id, phase, at, 0.0});
    Frames(1);
  }

  // A tap on the box, then time for the hands to fetch it and raise the knife.
  void TapTheBoxAndWaitForTheKnife() {
    // Aims a little above the box's origin, using the camera as it stands now. The position would
    // be wrong if the view were still moving.
    const glm::vec2 at = OnScreen(box->GetTransform().Position() + glm::vec3(0, 0.3f, 0));
    Sample(engine::PointerSample::Down, at, 0);
    Sample(engine::PointerSample::Up, at, 0);
    EXPECT_EQ(hand->SelectedBoxBehaviour(), box);
    // Waits at most 40 * 0.2 = 8 seconds and stops as soon as the knife is up. Running out of time
    // isn't reported here, so callers assert IsCut themselves.
    for (int i = 0; i < 40 && !hand->IsCut(); ++i) Seconds(0.2);
  }

  engine::GameObject* room = nullptr;
  HandController* hand = nullptr;
  BoxBehaviour* box = nullptr;
};

TEST_F(UnboxingRoomTest, ATapFetchesTheBoxAndADownwardDragCutsItsTape) {
  ASSERT_NE(box, nullptr);
  TapTheBoxAndWaitForTheKnife();
  ASSERT_TRUE(hand->IsCut());
  Seconds(1.0);  // the close-up camera has taken over

  const float before = box->Band()->LocalScale().z;
  // Projected only after the wait above, because the same world point lands elsewhere on the
  // screen once the close-up camera is in use.
  glm::vec2 finger = OnScreen(box->GetTransform().Position() + glm::vec3(0, 0.46f, 0.15f));
  Sample(engine::PointerSample::Down, finger, 0);
  // Screen y grows upwards, so subtracting moves the finger down. The drag covers at most 30 * 12
  // = 360 pixels and ends early once the cut is done.
  for (int i = 0; i < 30 && hand->IsCut(); ++i) {
    finger.y -= 12.0f;
    Sample(engine::PointerSample::Move, finger, 0);
  }
  Sample(engine::PointerSample::Up, finger, 0);
  EXPECT_LT(box->Band()->LocalScale().z, before);
  EXPECT_FALSE(hand->IsCut()) << "the tape is cut through";
}

TEST_F(UnboxingRoomTest, TheRoomsHintsPlayOnceEachAndNoneStartsAfterTheLevelCompleted) {
  std::string error;
  ASSERT_NE(engine::Assets::Instantiate("Templates/Tutorials/Tutorials", canvas, &error), nullptr) << error;
  Frames(2);
  auto* tutorials = TutorialController::Instance();
  ASSERT_NE(tutorials->ActiveTutorial(), nullptr);
  EXPECT_NE(dynamic_cast<DragTutorial*>(tutorials->ActiveTutorial()), nullptr) << "first: drag to look around";
  tutorials->StopActiveTutorial();
  // Raised before any frame follows the stop, so the level is already complete when the next hint
  // would get its turn.
  engine::SignalTestHook::Raise(LevelEvents::LevelCompleted(), true);
  Seconds(1.0);
  EXPECT_EQ(tutorials->ActiveTutorial(), nullptr) << "the tap hint must not follow a finished level";
}

TEST_F(UnboxingRoomTest, ABoxTappedWithoutLookingAroundTakesTheLookHintAwayAndTheCutHintFollows) {
  std::string error;
  ASSERT_NE(engine::Assets::Instantiate("Templates/Tutorials/Tutorials", canvas, &error), nullptr) << error;
  Frames(2);
  auto* tutorials = TutorialController::Instance();
  // A dynamic_cast of a null pointer gives null, so this also fails when no hint is active at all.
  ASSERT_NE(dynamic_cast<DragTutorial*>(tutorials->ActiveTutorial()), nullptr);
  ASSERT_NE(box, nullptr);
  // Nothing stops the look-around hint here, so the tap and what follows from it have to remove
  // it. If it stayed, it would hold the only slot and the cut hint couldn't start.
  TapTheBoxAndWaitForTheKnife();
  ASSERT_TRUE(hand->IsCut());
  Seconds(0.5);
  EXPECT_NE(dynamic_cast<HoldTutorial*>(tutorials->ActiveTutorial()), nullptr)
      << "the cut hint, not the look-around one, stands over the knife";
}

}  // namespace
