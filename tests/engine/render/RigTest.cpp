/*
 * Checks that a rig blends held local rotations over whatever the animator leaves on the same
 * objects. The fixture builds one figure with an arm that a looping clip rotates and a leg that no
 * track touches. The test then steps a virtual clock at several weights and compares the angles
 * the limbs end up with.
 */
#include "engine/render/Rig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "tests/support/LogCapture.h"

namespace {

// Folds angles above 180 into the negative range, so a pose of -60 that reads back as 300 compares
// as -60.
float AngleX(const engine::GameObject& object) {
  const float x = object.GetTransform().LocalEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

struct RigTest : ::testing::Test {
  RigTest() {
    figure.SetActive(false);
    arm.SetParent(&figure, false);
    leg.SetParent(&figure, false);
    engine::AnimationClip swing;
    std::string error;
    EXPECT_TRUE(engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "Run", "loop": true, "duration": 1,
          "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, 40, 0, 0], [1, 40, 0, 0]]}]})"),
                                                "test", swing, &error))
        << error;
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.AddClip(std::move(swing));
    animator.SetDefaultClip("Run");
    rig.AddConstraint({"Arm", engine::QuatFromEuler({-60, 0, 0})});
    rig.AddConstraint({"Leg", engine::QuatFromEuler({20, 0, 0})});
    figure.SetActive(true);
  }

  testing_support::LogCapture logs;
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  // Order matters from here down: the objects come from runtime and rig comes from figure, so each
  // initializer needs the members above it.
  engine::GameObject& figure = runtime.CreateObject("Figure");
  engine::GameObject& arm = runtime.CreateObject("Arm");
  engine::GameObject& leg = runtime.CreateObject("Leg");
  engine::Rig& rig = figure.AddComponent<engine::Rig>();
};

TEST_F(RigTest, WeightBlendsTheHeldPoseOverTheAnimationWithoutDrifting) {
  struct Case {
    float weight, arm, leg;
  };
  // At weight 0.5 the arm lies halfway between the animated 40 and the held -60, which is -10; the
  // leg lies halfway between its rest angle 0 and 20, which is 10.
  for (const Case& c : {Case{0, 40, 0}, Case{1, -60, 20}, Case{0.5f, -10, 10}}) {
    SCOPED_TRACE(c.weight);
    rig.SetWeight(c.weight);
    // Many frames: the animated arm is re-posed every frame, the leg never; neither may creep.
    runtime.StepFrames(30, 0.05);
    EXPECT_NEAR(AngleX(arm), c.arm, 0.1f);
    EXPECT_NEAR(AngleX(leg), c.leg, 0.1f);
  }
  // Weights above 1 are clamped, so 3 reads back as 1.
  rig.SetWeight(3);
  EXPECT_FLOAT_EQ(rig.Weight(), 1);
}

}  // namespace
