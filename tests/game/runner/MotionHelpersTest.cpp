/*
 * Drives two small movement components on bare objects, with a virtual clock that advances only
 * when a test steps it. One turns an object towards a target, the other moves an object out and
 * back; both are also checked for standing still once paused or disabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/runner/LookAtBehaviour.h"
#include "game/runner/Patrol.h"

namespace {

namespace S = Game::Scripts;

// Heading in degrees from the forward vector, 0 along +z and positive towards +x. Height plays no
// part, so a watcher looking down still gives its plain heading.
float Yaw(const engine::Transform& t) {
  const glm::vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

struct MotionHelpersTest : ::testing::Test {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

TEST_F(MotionHelpersTest, LookAtTurnsAboutTheVerticalOnlyAndStopsWhilePaused) {
  engine::GameObject& target = runtime.CreateObject("Target");
  target.GetTransform().SetPosition({10, 5, 10});
  engine::GameObject& watcher = runtime.CreateObject("Watcher");
  watcher.GetTransform().SetEulerAngles({20, 0, 0});  // looks down a little, and keeps doing so
  auto& look = watcher.AddComponent<S::LookAtBehaviour>();
  look.SetLookAtTarget(&target);
  runtime.Step(1.0 / 60);
  // From the origin to (10, 10) on the ground is atan2(10, 10) = 45 degrees; the target's height
  // of 5 must not change the pitch.
  EXPECT_NEAR(Yaw(watcher.GetTransform()), 45, 0.1f);
  EXPECT_NEAR(watcher.GetTransform().EulerAngles().x, 20, 0.1f);

  look.PauseLookat(true);
  target.GetTransform().SetPosition({-10, 0, 10});
  runtime.StepFrames(5, 1.0 / 60);
  EXPECT_NEAR(Yaw(watcher.GetTransform()), 45, 0.1f);
  look.PauseLookat(false);
  // One frame is enough for the full turn from 45 to -45, so the turn is not smoothed.
  runtime.Step(1.0 / 60);
  EXPECT_NEAR(Yaw(watcher.GetTransform()), -45, 0.1f);
}

TEST_F(MotionHelpersTest, PatrolGoesToItsPointAndBackUntilDisabled) {
  engine::GameObject& mover = runtime.CreateObject("Mover");
  auto& patrol = mover.AddComponent<S::Patrol>();
  patrol.TargetPoint = {2, 0, 0};
  patrol.Duration = 1;
  // Starting far outside the range lets the first sample replace both bounds.
  float lowest = 1e9f, highest = -1e9f;
  // 240 frames are four seconds, time enough to go out and come back.
  for (int i = 0; i < 240; ++i) {
    runtime.Step(1.0 / 60);
    const float x = mover.GetTransform().LocalPosition().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    EXPECT_FLOAT_EQ(mover.GetTransform().LocalPosition().y, 0);
  }
  EXPECT_NEAR(lowest, 0, 0.05f);
  EXPECT_GT(highest, 1.0f);
  EXPECT_LE(highest, 2.0f + 1e-4f);
  patrol.SetEnabled(false);
  const float stopped = mover.GetTransform().LocalPosition().x;
  runtime.StepFrames(30, 1.0 / 60);
  EXPECT_FLOAT_EQ(mover.GetTransform().LocalPosition().x, stopped);
}

}  // namespace
