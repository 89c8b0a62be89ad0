// The hints on a virtual clock: a canvas with the tutorial controller, one hint of each kind and
// the input controller over a full-screen touch catcher, so real touches finish the hints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/room/InputController.h"
#include "game/screens/RegisterScreenComponents.h"
#include "game/screens/TutorialController.h"
#include "tests/support/LogCapture.h"

namespace {

using Game::Scripts::InputController;
using Game::Scripts::TutorialController;
using Game::Scripts::TutorialType;

// References starting with "@" point at ids in the same tree. The controller's two arrays are
// matched by index, so type 0 is the tap hint, 1 the drag hint and 2 the hold hint, and both must
// be changed together. The hints start inactive because playing one activates it. The catcher is a
// fully transparent image stretched over the whole canvas, and the drag label has raycastTarget
// off so that it doesn't take touches meant for the catcher.
const nlohmann::json kScene = nlohmann::json::parse(R"({
  "name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Input", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "InputController", "raycastCatcher": "@catcher", "inputType": 2}],
     "children": [
       {"name": "Catcher", "id": "catcher", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0]}]}]},
    {"name": "Tutorials", "components": [
       {"type": "TutorialController", "tutorialTypes": [0, 1, 2], "tutorials": ["@tap", "@drag", "@hold"]}],
     "children": [
       {"name": "P0", "id": "p0", "position": [0, 0, 0]},
       {"name": "P1", "id": "p1", "position": [100, 0, 0]},
       {"name": "P2", "id": "p2", "position": [100, 200, 0]},
       {"name": "Drag", "id": "drag", "active": false,
        "components": [{"type": "DragTutorial", "handImage": "@dragHand", "text": "@dragText",
                        "pathTransforms": ["@p0", "@p1", "@p2"]}],
        "children": [
          {"name": "Hand", "id": "dragHand", "components": [{"type": "RectTransform"}]},
          {"name": "Label", "id": "dragText", "components": [{"type": "RectTransform"},
             {"type": "Text", "text": "Drag", "raycastTarget": false}]}]},
       {"name": "Hold", "id": "hold", "active": false,
        "components": [{"type": "HoldTutorial", "handImage": "@holdHand", "holdPoint": "@ring"}],
        "children": [
          {"name": "Hand", "id": "holdHand", "components": [{"type": "RectTransform"}]},
          {"name": "Ring", "id": "ring", "components": [{"type": "RectTransform"}]}]},
       {"name": "Tap", "id": "tap", "active": false,
        "components": [{"type": "TapTutorial", "handImage": "@tapHand"}],
        "children": [{"name": "Hand", "id": "tapHand", "components": [{"type": "RectTransform"}]}]}]}
  ]})");

constexpr double kFrame = 0.01;

// Members are initialised before the constructor body, so the runtime already exists when the
// scene is instantiated. The log capture is declared before the runtime and is therefore destroyed
// after it.
struct TutorialsTest : ::testing::Test {
  TutorialsTest() {
    // Screen, pointer and input settings are static and outlive a test, so each one is set here
    // and not inherited from whichever test ran before.
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetDpi(400.0f);
    engine::PointerInput::Clear();
    engine::Input::SetMultiTouchEnabled(false);
    engine::EventSystem::SetDragThreshold(10.0f);
    engine::RegisterUiComponents();
    Game::Scripts::RegisterScreenComponents();
    // The scene names its components by type string, so every type has to be registered before
    // Instantiate is called.
    engine::ComponentRegistry::Register<InputController>("InputController");
    std::string error;
    scene = engine::Assets::Instantiate(engine::Template{"inline", kScene}, nullptr, &error);
    // GoogleTest's ASSERT macros can't be used in a constructor. Throwing stops the test before it
    // dereferences a null scene.
    if (scene == nullptr) throw std::runtime_error(error);
    controller = TutorialController::Instance();
    runtime.Step(kFrame);
  }
  // The destructor body runs before the members are destroyed, so the input controller can still
  // be reached to drop a press that a test left unfinished.
  ~TutorialsTest() override {
    engine::PointerInput::Clear();
    if (InputController* input = InputController::Instance()) input->Reset();
  }

  // Paths are relative to the scene root, so they begin with "Tutorials" and not "Canvas". The
  // path must exist, as the result is dereferenced directly.
  engine::GameObject& Object(const char* path) { return *scene->Find(path); }
  engine::Transform& Hand(const char* hint) {
    return Object((std::string("Tutorials/") + hint + "/Hand").c_str()).GetTransform();
  }
  // Adding 0.5 rounds to the nearest frame. Without it, a quotient just under 30 for 0.3 seconds
  // would be cut to 29 frames.
  void Seconds(double seconds) { runtime.StepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  void Frames(int n) { runtime.StepFrames(n, kFrame); }
  // Only queues the sample. Frames have to be stepped afterwards before the input controller
  // reacts to it.
  static void Push(engine::PointerSample::Phase phase, glm::vec2 at) {
    engine::PointerInput::Push(engine::PointerSample{0, phase, at, 0.0});
  }

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject* scene = nullptr;
  TutorialController* controller = nullptr;
  int completions = 0;
};

// The slack of 1.5 is small beside the authored 100 and 200 units between path points, so a hand
// on the wrong segment still fails.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1.5f);
  EXPECT_NEAR(actual.y, expected.y, 1.5f);
  EXPECT_NEAR(actual.z, expected.z, 1.5f);
}

TEST_F(TutorialsTest, DragHintTracesItsPathEverySecondUntilTheFirstDrag) {
  controller->Play(
      TutorialType::Drag, [this] { ++completions; }, "Drag To Start", 3.0f);
  EXPECT_TRUE(Object("Tutorials/Drag").ActiveSelf());
  EXPECT_EQ(Object("Tutorials/Drag/Label").GetComponent<engine::Text>()->GetText(), "Drag To Start");
  // Waypoints are read from the live transforms, which puts them in the same space as the hand's
  // Position().
  const glm::vec3 p0 = Object("Tutorials/P0").GetTransform().Position();
  const glm::vec3 p1 = Object("Tutorials/P1").GetTransform().Position();
  const glm::vec3 p2 = Object("Tutorials/P2").GetTransform().Position();
  ExpectNear(Hand("Drag").Position(), p0);
  // Two equal segments in one second, whatever the speed factor; then from the start again.
  Seconds(0.25);
  // Each segment takes half a second although the second is authored twice as long as the first.
  // The hand is thus halfway along the first at 0.25 s, halfway along the second at 0.75 s, and
  // back on the first at 1.25 s.
  ExpectNear(Hand("Drag").Position(), (p0 + p1) * 0.5f);
  Seconds(0.5);
  ExpectNear(Hand("Drag").Position(), (p1 + p2) * 0.5f);
  Seconds(0.5);
  ExpectNear(Hand("Drag").Position(), (p0 + p1) * 0.5f);

  // The move covers 100 pixels, well past the drag threshold of 10 set in the fixture, so it
  // counts as a drag and not as a press.
  Push(engine::PointerSample::Down, {500, 1000});
  Push(engine::PointerSample::Move, {600, 1000});
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Object("Tutorials/Drag").ActiveSelf());
  EXPECT_EQ(controller->ActiveTutorial(), nullptr);
  // A finished hint has to unsubscribe. A handler left behind would let a later drag complete it
  // again.
  EXPECT_FALSE(InputController::DragBegin().HasHandlers());
  // Hiding the object isn't enough: the path animation must end as well, or the hand would keep
  // moving while inactive.
  const glm::vec3 stoppedAt = Hand("Drag").Position();
  Seconds(0.3);
  ExpectNear(Hand("Drag").Position(), stoppedAt);

  // The next run keeps the text when given none.
  Push(engine::PointerSample::Up, {600, 1000});
  Frames(1);
  controller->Play(TutorialType::Drag, {}, "", 1.0f);
  EXPECT_EQ(Object("Tutorials/Drag/Label").GetComponent<engine::Text>()->GetText(), "Drag To Start");
}

TEST_F(TutorialsTest, OnlyOneHintAtATimeUntilTheSchedulerSeesTheStop) {
  controller->Play(TutorialType::Tap, [this] { ++completions; });
  // Adding 100 makes the refused hint's callback stand out: the later count of 1 proves that only
  // the tap hint's callback ran.
  controller->Play(TutorialType::Hold, [this] { completions += 100; });
  EXPECT_TRUE(logs.Contains("There is a tutorial which is currently running!"));
  EXPECT_FALSE(Object("Tutorials/Hold").ActiveSelf());

  controller->StopActiveTutorial();
  // Stopping doesn't free the slot at once. The hint stays current until frames have run, so this
  // call is refused and logs the message a second time.
  controller->Play(TutorialType::Hold);
  EXPECT_EQ(logs.Count("There is a tutorial which is currently running!"), 2);
  Frames(2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Object("Tutorials/Tap").ActiveSelf());

  // After two frames the same call is accepted, and the message count stays at 2.
  controller->Play(TutorialType::Hold);
  EXPECT_TRUE(Object("Tutorials/Hold").ActiveSelf());
  EXPECT_EQ(logs.Count("There is a tutorial which is currently running!"), 2);
}

TEST_F(TutorialsTest, FailuresAreLoggedAndChangeNothing) {
  controller->StopActiveTutorial();
  EXPECT_TRUE(logs.Contains("There is not an active tutorial!"));
  // The scene registers types 0 to 2, so 7 finds no hint. The callback must be neither called nor
  // kept for later.
  controller->Play(static_cast<TutorialType>(7), [this] { ++completions; });
  EXPECT_TRUE(logs.Contains("There is not a tutorial with type: 7"));
  EXPECT_EQ(controller->ActiveTutorial(), nullptr);
  Frames(2);
  EXPECT_EQ(completions, 0);
}

// The hand's scale a given time into the first pass, by speed factor: twice as fast at 2.
TEST_F(TutorialsTest, HoldAndTapHintsRunFasterWithTheSpeedFactor) {
  struct Case {
    TutorialType type;
    const char* hint;
    float speed;
    double after;
    float scale;
  };
  // Each time falls within the first shrink, where doubling the speed doubles the loss of size.
  // After 0.3 s the tap hand has shrunk by 0.1 at speed 1 and by 0.2 at speed 2, and after 0.45 s
  // the hold hand by 0.05 and 0.1. A later sample could catch the hand growing back.
  for (const Case& c :
       {Case{TutorialType::Tap, "Tap", 1.0f, 0.3, 0.9f}, Case{TutorialType::Tap, "Tap", 2.0f, 0.3, 0.8f},
        Case{TutorialType::Hold, "Hold", 1.0f, 0.45, 0.95f}, Case{TutorialType::Hold, "Hold", 2.0f, 0.45, 0.9f}}) {
    SCOPED_TRACE(std::string(c.hint) + " x" + std::to_string(c.speed));
    controller->Play(
        c.type, [this] { ++completions; }, "", c.speed);
    Seconds(c.after);
    EXPECT_NEAR(Hand(c.hint).LocalScale().x, c.scale, 0.02f);
    controller->StopActiveTutorial();
    // The next round's Play would be refused while the stopped hint is still current, so frames
    // have to run first.
    Frames(2);
    EXPECT_EQ(controller->ActiveTutorial(), nullptr);
  }
  // Stopping a hint counts as completing it, so each of the four rounds adds one.
  EXPECT_EQ(completions, 4);
}

TEST_F(TutorialsTest, APressFinishesTapAndHoldHints) {
  for (const auto& [type, hint] : {std::pair{TutorialType::Tap, "Tap"}, std::pair{TutorialType::Hold, "Hold"}}) {
    SCOPED_TRACE(hint);
    controller->Play(type, [this] { ++completions; });
    Seconds(0.3);
    Push(engine::PointerSample::Down, {500, 1000});
    Frames(2);
    EXPECT_FALSE(Object((std::string("Tutorials/") + hint).c_str()).ActiveSelf());
    // The finger is lifted so that the next round's Down is a new press.
    Push(engine::PointerSample::Up, {500, 1000});
    Frames(1);
    // A replay starts from the authored size, not from where the last pulse was cut off.
    controller->Play(type);
    // Checked before any frame runs, so Play itself has to reset the size. Exact equality works
    // because nothing has been animated yet.
    EXPECT_EQ(Hand(hint).LocalScale(), glm::vec3(1.0f));
    controller->StopActiveTutorial();
    Frames(2);
  }
  // One completion for each press. The replays were started without a callback, so stopping them
  // adds nothing.
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(InputController::PointerDown().HasHandlers());
}

}  // namespace

namespace {

// Uses a bare runtime instead of the scene above, so no input controller is created and touches
// can't finish a hint.
struct TutorialsTemplateTest : ::testing::Test {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

// The shipped hints build and play, and without an input controller in the scene they wait for a stop.
TEST_F(TutorialsTemplateTest, ShippedHintsBuildAndPlay) {
  engine::RegisterUiComponents();
  Game::Scripts::RegisterScreenComponents();
  // The asset folder is found through the environment variable, or under the working directory
  // when it isn't set.
  const char* source = std::getenv("BW_SOURCE_DIR");
  engine::Assets::SetRoot(std::string(source == nullptr ? "." : source) + "/assets");
  engine::GameObject& canvas = runtime.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  std::string error;
  engine::GameObject* tutorials = engine::Assets::Instantiate("Templates/Tutorials/Tutorials", &canvas, &error);
  ASSERT_NE(tutorials, nullptr) << error;
  TutorialController* controller = TutorialController::Instance();
  ASSERT_NE(controller, nullptr);
  for (TutorialType type : {TutorialType::Tap, TutorialType::Drag, TutorialType::Hold}) {
    SCOPED_TRACE(Game::Scripts::ToString(type));
    // The callback refers to this local, so the hint has to be finished within the same round,
    // which the stop and the two frames below see to.
    int completions = 0;
    controller->Play(
        type, [&completions] { ++completions; }, "Drag To Start", 1.0f);
    ASSERT_NE(controller->ActiveTutorial(), nullptr);
    EXPECT_TRUE(controller->ActiveTutorial()->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->ActiveTutorial()->Text()->GetText(), "Drag To Start");
    // After 1.5 seconds the hint must still be waiting, since it repeats until something stops it.
    runtime.StepFrames(150, 0.01);
    EXPECT_EQ(completions, 0);
    controller->StopActiveTutorial();
    runtime.StepFrames(2, 0.01);
    EXPECT_EQ(completions, 1);
  }
  // The asset root is static, so it is put back to a plain relative folder for the tests that
  // follow.
  engine::Assets::SetRoot("assets");
}

}  // namespace
