#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/game/room/InputFixture.h"

namespace input_test {
namespace {

using Game::Scripts::InputType;

engine::PointerEventData Event(glm::vec2 position, glm::vec2 press, glm::vec2 delta = {0, 0}) {
  engine::PointerEventData e;
  e.pointerId = 0;
  e.position = position;
  e.pressPosition = press;
  e.delta = delta;
  return e;
}

TEST_F(InputFixture, TouchThatNeverDragsIsAPressAndARelease) {
  Down({500, 1000});
  Move({505, 1000});  // below the event system's drag distance
  Up({505, 1000});
  Frame();
  EXPECT_EQ(events, (Events{"PointerDown (500,1000)", "Pressed true", "PointerUp", "Pressed false"}));
  EXPECT_FALSE(InputController::IsPressed());
}

TEST_F(InputFixture, PressOnAButtonAboveTheCatcherNeverReachesTheGame) {
  Down({50, 50});
  Move({90, 90});
  Up({90, 90});
  Frame();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(InputController::IsPressed());
}

// The event system starts a drag where the finger crossed its own drag distance, so the first
// scaled movement is zero; the drag start is announced once the threshold wait sees it, a frame on.
TEST_F(InputFixture, ScaledDragMeasuresEveryFirstMovementFromItsOwnStart) {
  Down({100, 200});
  Move({200, 200});
  Move({200, 400});
  Up({200, 400});
  Down({500, 1000});
  Move({600, 1000});
  Frame();
  EXPECT_EQ(events, (Events{"PointerDown (100,200)", "Pressed true", "ScaledDragging (0.2,0.1,0) (0,0,0)",
                            "ScaledDragging (0.2,0.2,0) (0,0.1,0)", "DragBegin (100,200,0)", "PointerUp",
                            "Pressed false", "DragEnd (200,400)", "PointerDown (500,1000)", "Pressed true",
                            // Not (0.4,0.3): the previous drag's last position is forgotten.
                            "ScaledDragging (0.6,0.5,0) (0,0,0)", "DragBegin (500,1000,0)"}));
  EXPECT_TRUE(InputController::IsPressed());
  EXPECT_FALSE(controller->Idle());
}

// On 400 dpi the threshold is 2 pixels: a drag start is announced only past it.
TEST_F(InputFixture, DragStartWaitsForTheThreshold) {
  struct Case {
    float distance;
    bool announced;
  };
  for (const Case& c : {Case{1.5f, false}, Case{2.0f, false}, Case{2.5f, true}}) {
    SCOPED_TRACE(c.distance);
    events.clear();
    controller->SetInputType(InputType::LocalJoystick);
    const auto e = Event({100 + c.distance, 100}, {100, 100}, {c.distance, 0});
    controller->OnBeginDrag(e);
    controller->OnDrag(e);
    Frame();
    Frame();
    const bool began = std::find(events.begin(), events.end(), "DragBegin (100,100,0)") != events.end();
    EXPECT_EQ(began, c.announced);
    // Below the threshold a local joystick stays silent.
    EXPECT_EQ(events.empty(), !c.announced);
    controller->OnEndDrag(e);
    controller->OnPointerUp(e);
  }
}

TEST_F(InputFixture, DragDirectionFollowsTheInputType) {
  struct Case {
    InputType type;
    const char* direction;
  };
  for (const Case& c : {Case{InputType::LocalJoystick, "DragInProgress (30,0,-40) (30,-40,0)"},
                        Case{InputType::ScreenSpace, "DragInProgress (-370,0,-840) (-370,-840,0)"}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    controller->SetInputType(c.type);
    const auto e = Event({130, 160}, {100, 200}, {30, -40});
    controller->OnBeginDrag(e);
    events.clear();
    controller->OnDrag(e);
    EXPECT_EQ(events, (Events{"Dragging (130,160) (30,-40)", c.direction}));
    controller->OnEndDrag(e);
  }
}

// The world direction lies on the ground and turns with the camera's yaw.
TEST_F(InputFixture, WorldDirectionTurnsWithTheMainCamera) {
  engine::GameObject& cameraObject = runtime.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.GetTransform().SetEulerAngles({30, 90, 0});
  controller->SetInputType(InputType::LocalJoystick);
  const auto e = Event({110, 100}, {100, 100}, {10, 0});
  controller->OnBeginDrag(e);
  events.clear();
  controller->OnDrag(e);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "DragInProgress (0,0,-10) (10,0,0)");
}

TEST_F(InputFixture, InputOffKeepsTheGameQuietAndHidesTheCatcher) {
  controller->Toggle(false);
  EXPECT_FALSE(catcher->ActiveSelf());
  Down({500, 1000});
  Up({500, 1000});
  EXPECT_TRUE(events.empty());  // nothing catches the touch any more

  // A press that still arrives while off only reports the finger.
  controller->SetInputType(InputType::ScreenSpace);
  const auto e = Event({520, 1000}, {500, 1000}, {20, 0});
  controller->OnPointerDown(e);
  controller->OnBeginDrag(e);
  controller->OnDrag(e);
  Frame();
  Frame();
  controller->OnEndDrag(e);
  controller->OnPointerUp(e);
  EXPECT_EQ(events, (Events{"Pressed true", "Pressed false"}));

  controller->Toggle(true);
  EXPECT_TRUE(catcher->ActiveSelf());
}

TEST_F(InputFixture, SwitchingOnUnderAHeldFingerAnnouncesItsDragStart) {
  Down({500, 1000});
  controller->Toggle(false);
  controller->SetInputType(InputType::ScreenSpace);
  const auto e = Event({560, 1000}, {500, 1000}, {60, 0});
  controller->OnBeginDrag(e);
  controller->OnDrag(e);
  Frame();
  Frame();
  events.clear();

  controller->Toggle(true);
  EXPECT_TRUE(events.empty());
  controller->OnDrag(Event({570, 1000}, {500, 1000}, {10, 0}));
  EXPECT_EQ(events,
            (Events{"DragBegin (500,1000,0)", "Dragging (570,1000) (10,0)", "DragInProgress (70,0,0) (70,0,0)"}));
  events.clear();
  controller->OnDrag(Event({580, 1000}, {500, 1000}, {10, 0}));
  EXPECT_EQ(events.front(), "Dragging (580,1000) (10,0)");  // announced once only
}

TEST_F(InputFixture, ResetReleasesThePressAndSwitchesInputOff) {
  Down({500, 1000});
  events.clear();
  controller->Reset();
  EXPECT_EQ(events, (Events{"Pressed false"}));
  EXPECT_FALSE(InputController::IsPressed());
  EXPECT_FALSE(controller->IsActive());
  EXPECT_FALSE(catcher->ActiveSelf());
}

}  // namespace
}  // namespace input_test
