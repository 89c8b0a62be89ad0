/*
 * Checks the shortcuts that tween an object's transform: moves, turns, scales, punches and delayed
 * calls. The tweened object is the child of another, so world and local space can be told apart by
 * moving the parent. Tests set a starting pose, advance the virtual clock and compare the pose
 * half way and at the end. Rotations are compared as facing directions or quaternions where one
 * orientation has several Euler forms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

namespace tweens = engine::tweens;
using engine::tweens::RotateMode;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The direction the object faces: its +Z axis in world space.
glm::vec3 Facing(const engine::Transform& t) { return t.Rotation() * glm::vec3(0, 0, 1); }
// Turns a yaw into a direction, so that equal headings compare equal: -170 and 190 degrees, or 720
// and 0, give the same vector.
glm::vec3 FacingYaw(float degrees) { return engine::QuatFromEuler({0, degrees, 0}) * glm::vec3(0, 0, 1); }

// Declaration order matters: the object needs the parent and the transform reference needs the
// object. All three rely on the runtime from the base class, which is constructed first.
class TransformTweens : public tween_test::TweenFixture {
 protected:
  engine::GameObject& parent = runtime.CreateObject("parent");
  engine::GameObject& object = runtime.CreateObject("object", &parent);
  engine::Transform& t = object.GetTransform();
};

TEST_F(TransformTweens, MovesInWorldAndLocalSpace) {
  parent.GetTransform().SetPosition({10, 0, 0});
  t.SetLocalPosition({0, 1, 2});
  tweens::Move(t, {20, 5, 0}, 1)->SetEase(engine::Ease::Linear);
  Frames(2, 0.25);
  // The world position starts at (10, 1, 2), the parent's offset plus the local position, so half
  // way to (20, 5, 0) is (15, 3, 1). At the end, taking off the parent's 10 leaves a local x of
  // 10.
  ExpectNear(t.Position(), {15, 3, 1});
  Frames(2, 0.25);
  ExpectNear(t.LocalPosition(), {10, 5, 0});

  tweens::MoveY(t, 0, 0.5f);
  tweens::LocalMoveX(t, 3, 0.5f);  // one axis each: neither undoes the other
  Frames(2, 0.25);
  ExpectNear(t.LocalPosition(), {3, 0, 0});
}

TEST_F(TransformTweens, RotateModes) {
  struct Case {
    RotateMode mode;
    float startYaw, endYaw, halfwayYaw;
  };
  const Case cases[] = {
      {RotateMode::Fast, 170, -170, 180},         // the short way, through 180
      {RotateMode::FastBeyond360, 170, -170, 0},  // as given: back through 0
      {RotateMode::FastBeyond360, 0, 720, 0},     // two full turns: halfway it is one round
      {RotateMode::LocalAxisAdd, 90, 90, 135},    // adds 90 to the 90 it has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " from " + std::to_string(c.startYaw));
    t.SetEulerAngles({0, c.startYaw, 0});
    auto tween = tweens::Rotate(t, {0, c.endYaw, 0}, 1, c.mode);
    tween->SetEase(engine::Ease::Linear);
    Frames(2, 0.25);
    // The half-way check is what tells the modes apart: Fast and FastBeyond360 finish at the same
    // heading but pass through opposite ones.
    ExpectNear(Facing(t), FacingYaw(c.halfwayYaw));
    Frames(2, 0.25);
    // For LocalAxisAdd the given angle is an amount to add, so the end is 90 + 90 = 180; in the
    // other modes it is the final yaw itself.
    const float finalYaw = c.mode == RotateMode::LocalAxisAdd ? c.startYaw + c.endYaw : c.endYaw;
    ExpectNear(Facing(t), FacingYaw(finalYaw));
  }
  // A full turn in FastBeyond360 really turns: a quarter of the way it faces sideways.
  t.SetEulerAngles({0, 0, 0});
  // Start and end are the same orientation here, so interpolating between the two rotations would
  // not move at all.
  tweens::Rotate(t, {0, 360, 0}, 1, RotateMode::FastBeyond360)->SetEase(engine::Ease::Linear);
  runtime.Step(0.25);
  ExpectNear(Facing(t), FacingYaw(90));
}

TEST_F(TransformTweens, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
  t.SetLocalEulerAngles({90, 0, 0});  // tipped over: its own up now points along world +Z
  const glm::quat start = t.LocalRotation();
  tweens::LocalRotate(t, {0, 90, 0}, 1, RotateMode::LocalAxisAdd);
  Frames(4, 0.25);
  // Multiplying on the right applies the turn in the object's own frame; on the left it would turn
  // about the parent's axes.
  const glm::quat expected = start * engine::QuatFromEuler({0, 90, 0});
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
  // orientation.
  EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(TransformTweens, RotateQuaternionTakesTheShortestArc) {
  t.SetRotation(engine::QuatFromEuler({0, 10, 0}));
  // From 10 to 350 degrees the short way is 20 degrees back through 0, so half way faces straight
  // ahead. The long way would face backwards there.
  tweens::RotateQuaternion(t, engine::QuatFromEuler({0, 350, 0}), 1)->SetEase(engine::Ease::Linear);
  Frames(2, 0.25);
  ExpectNear(Facing(t), FacingYaw(0));
}

TEST_F(TransformTweens, LookAtYTurnsOnlyAboutTheVerticalAxis) {
  t.SetEulerAngles({20, 0, 0});
  // The object stands at the origin, so the target's horizontal offset points along +X, a yaw of
  // 90. The pitch of 20 it began with has to survive.
  tweens::LookAtY(t, {10, 5, 0}, 0.5f);  // up and to the right: only the right counts
  Frames(2, 0.25);
  const glm::vec3 euler = t.EulerAngles();
  EXPECT_NEAR(euler.x, 20.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);

  const glm::quat before = t.Rotation();
  // With no horizontal offset a heading cannot be computed, and the rotation must stay as it is.
  tweens::LookAtY(t, t.Position() + glm::vec3(0, 3, 0), 0.5f);  // straight above: no heading
  Frames(2, 0.25);
  EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), before)), 1.0f, 1e-5f);
}

TEST_F(TransformTweens, ScaleUniformAndPerAxis) {
  tweens::Scale(t, 3.0f, 0.5f);
  Frames(2, 0.25);
  ExpectNear(t.LocalScale(), {3, 3, 3});
  tweens::Scale(t, glm::vec3(1, 2, 3), 0.5f);
  Frames(2, 0.25);
  ExpectNear(t.LocalScale(), {1, 2, 3});
}

TEST_F(TransformTweens, PunchesSwingOutAndComeBackToTheStart) {
  struct Case {
    int vibrato;
    float elasticity;
    bool swingsBack;
  };
  const Case cases[] = {{10, 1.0f, true}, {10, 0.0f, false}, {0, 1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vibrato) + " / " + std::to_string(c.elasticity));
    t.SetLocalPosition({1, 1, 1});
    float highest = 1, lowest = 1;
    // The end equals the start, so the swing is visible only along the way; the callback records
    // its extremes. It refers to locals of this iteration, so the tween has to finish within the
    // 100 frames below.
    tweens::PunchPosition(t, {2, 0, 0}, 1, c.vibrato, c.elasticity)->OnUpdate([&] {
      highest = std::max(highest, t.LocalPosition().x);
      lowest = std::min(lowest, t.LocalPosition().x);
    });
    Frames(100, 0.01);
    ExpectNear(t.LocalPosition(), {1, 1, 1}, 1e-6f);
    // The start of 1 plus the punch of 2 gives the peak of 3; the deepest swing back allowed is 1
    // - 2 = -1.
    EXPECT_NEAR(highest, 3.0f, 0.05f);
    EXPECT_EQ(lowest < 0.9f, c.swingsBack);
    EXPECT_GE(lowest, -1.0f - 1e-4f);  // never past the start by more than the punch
  }
}

TEST_F(TransformTweens, PunchScaleAndRotationEndUnchanged) {
  t.SetLocalScale({2, 2, 2});
  t.SetLocalEulerAngles({0, 30, 0});
  tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1);
  tweens::PunchRotation(t, {0, 20, 0}, 0.5f, 5, 0.5f);
  runtime.Step(0.05);
  // Shows that the punch really moved the scale; a tween that did nothing would pass the checks of
  // the end.
  EXPECT_GT(t.LocalScale().x, 2.0f);
  Frames(10, 0.05);
  ExpectNear(t.LocalScale(), {2, 2, 2}, 1e-5f);
  ExpectNear(t.LocalEulerAngles(), {0, 30, 0});
}

TEST_F(TransformTweens, ShortcutsTargetTheTransformAndDieWithItsObject) {
  tweens::Move(t, {1, 0, 0}, 1);
  tweens::Scale(t, 2.0f, 1);
  auto& other = runtime.CreateObject("other").GetTransform();
  tweens::Move(other, {1, 0, 0}, 1);
  // Kill finds the tweens by the address of the transform they act on, so the move and the scale
  // go and the other object's move stays.
  EXPECT_EQ(tweens::Kill(&t), 2);
  EXPECT_EQ(tweens::ActiveCount(), 1);

  bool completed = false;
  tweens::Move(t, {1, 0, 0}, 1)->OnComplete([&] { completed = true; });
  runtime.Step(0.25);
  runtime.Destroy(parent);  // the child's object goes with it
  runtime.Step(0.25);
  runtime.Step(0.25);
  EXPECT_EQ(tweens::ActiveCount(), 1);
  // The other move has run 0.75 s of its 1 s and is the one left. Had the destroyed object's tween
  // survived, completing it here would have set the flag.
  EXPECT_EQ(tweens::KillAll(true), 1);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(logs.lines.empty());
}

TEST_F(TransformTweens, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  auto call = tweens::DelayedCall(0.5f, [&] { ++calls; });
  runtime.Step(0.25);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(call->IsActive());
  // Runs 0.75 s past the due time, so a second call would show up in the count.
  Frames(4, 0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(call->IsComplete());
}

}  // namespace
