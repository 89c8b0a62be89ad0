/*
 * Raises the input signals by hand and checks how they steer the character sideways and bring the
 * follower up to speed. Steering changes only the body's local x, while the follower carries its
 * parent along the path, so the two can be checked apart. The last test feeds damaged levels to
 * the loader and expects a refusal that names the faulty field.
 */
#include <gtest/gtest.h>

#include "engine/core/SignalTestHook.h"
#include "engine/core/Time.h"
#include "game/room/AnimationController.h"
#include "game/room/InputController.h"
#include "tests/game/runner/RunnerFixture.h"

namespace {

using namespace runner_test;

struct RunnerMovementTest : RunnerFixture {
  RunnerMovementTest() { BuildLevel(); }
  float BodyX() const { return player->GetTransform().LocalPosition().x; }
  static void Press() { engine::SignalTestHook::Raise(S::InputController::PointerDown(), {0.5f, 0.5f}); }
  static void Drag(float dx) {
    // Only the sideways part of the drag is filled in. The handler runs inside Raise, so the
    // position can be read straight afterwards without stepping a frame.
    engine::SignalTestHook::Raise(S::InputController::ScaledDragging(), {0.5f, 0.5f, 0}, {dx, 0, 0});
  }
};

TEST_F(RunnerMovementTest, DragsSteerTheBodyWithinTheLane) {
  // One frame of 1/60 s: a drag of d moves the body by d × 2000 / 60, clamped to ±2.
  struct Case {
    float drag, expectedX;
  };
  // The cases build on each other and their order matters: 0.0006 gives 0.02, then -0.0003 takes
  // off 0.01 and leaves 0.01. The large drags go far beyond the range and stop at its edges.
  for (const Case& c :
       {Case{0.0006f, 0.02f}, Case{-0.0003f, 0.01f}, Case{0.5f, 2.0f}, Case{0.2f, 2.0f}, Case{-3.0f, -2.0f}}) {
    SCOPED_TRACE(c.drag);
    Drag(c.drag);
    EXPECT_NEAR(BodyX(), c.expectedX, 1e-4f);
  }
  EXPECT_FLOAT_EQ(BodyX(), -movement->MoveRange());
  // Steering never moves the body along or off the path.
  EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().z, 0);
  EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().y, 0);
}

TEST_F(RunnerMovementTest, EachPressRestartsTheSpeedEasingFromTheCurrentSpeed) {
  EXPECT_FLOAT_EQ(follower->Speed(), 0);
  Press();
  EXPECT_EQ(Find<S::AnimationController>("PlayerPath/Player/Figure")->CurrentAnimType(), S::AnimationType::Run);
  // Half of the half-second easing, so the speed is somewhere between 0 and 8.
  Seconds(0.25);
  const float halfway = follower->Speed();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 8);

  Press();  // the easing starts again: half a second more from here
  Seconds(0.25);
  EXPECT_GT(follower->Speed(), halfway);
  // Half a second has passed since the first press; had the second press not restarted the easing,
  // the speed would be 8 by now.
  EXPECT_LT(follower->Speed(), 8);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(follower->Speed(), 8);

  // Running at 8 units per second along the path.
  const float before = follower->Distance();
  Seconds(1);
  EXPECT_NEAR(follower->Distance() - before, 8, 0.01f);
}

TEST_F(RunnerMovementTest, TheEndOfThePathStopsTheFollowerAndLetsGoOfInput) {
  // About one hundredth of the path is left, which a second of running covers easily.
  follower->SetRelativePosition(0.99f);
  Press();
  Seconds(1);
  EXPECT_FLOAT_EQ(follower->RelativePosition(), 1);
  EXPECT_FALSE(follower->IsEnabled());
  // While input was still connected, this drag would have put the body at the edge of its range, x
  // = 2.
  Drag(0.5f);
  EXPECT_FLOAT_EQ(BodyX(), 0);
}

TEST_F(RunnerMovementTest, ABrokenLevelIsRefusedNamingTheFileAndTheField) {
  // The fixture's own level goes first, so that the search at the end can only find remains of a
  // refused one.
  runtime.DestroyImmediate(*level);
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* field;
  };
  // Each field is the place in the JSON that the error must name, counted after the edit. Erasing
  // the path moves PlayerPath from index 1's neighbour 2 to 1, so the complaint names the
  // follower's path reference there. Lane 2 lies outside -1 to 1, and 1.2 lies past the path's end
  // at 1.
  const Case cases[] = {
      {"no path", [](nlohmann::json& j) { j["children"].erase(1); }, "/children/1/components/0/path"},
      {"a path of one point",
       [](nlohmann::json& j) {
         j["children"][1]["components"][0]["points"] = {{0, 0, 0}};
       },
       "/children/1/components/0/points"},
      {"a collectable off the path",
       [](nlohmann::json& j) { j["children"][3]["children"][0]["components"][0]["lane"] = 2; },
       "/children/3/children/0/components/0/lane"},
      {"a collectable placed past the end",
       [](nlohmann::json& j) { j["children"][4]["components"][0]["relativePosition"] = 1.2; },
       "/children/4/components/0/relativePosition"},
      {"a collectable with no follower",
       [](nlohmann::json& j) { j["children"][4]["children"][0]["components"][0].erase("spline"); },
       "/children/4/children/0/components/0/spline"},
      {"an unknown component",
       [](nlohmann::json& j) {
         j["children"][6]["components"] = {{{"type", "Teleporter"}}};
       },
       "/children/6/components/0/type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh string for each case, so a message from the previous one cannot satisfy the checks.
    std::string error;
    EXPECT_EQ(BuildLevel(c.edit, &error), nullptr);
    EXPECT_NE(error.find("level.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  // The refused builds must leave no half-built level behind in the runtime.
  EXPECT_EQ(runtime.FindObject("Level"), nullptr);
}

}  // namespace
