/*
 * Checks how a Rigidbody, its collider and the object's Transform share control of a pose. Tests
 * spawn bodies from JSON, advance the virtual clock and compare the result with values worked out
 * by hand. Two positions matter: Rigidbody::Position is the simulated pose, while the Transform
 * may show a blend that lags behind it. For a kinematic body the Transform leads instead, and
 * writing the Transform of a dynamic body teleports it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_testing::PhysicsFixture;
using physics_testing::Step;

// One collider to drop, with the height expected for the object's origin rather than for the
// middle of the shape.
struct RestCase {
  const char* name;
  nlohmann::json collider;
  float scale;
  float restingY;  // where the object's origin comes to rest on a floor at y = 0
};

TEST_F(PhysicsFixture, FallingBodiesRestOnTheFloorAtTheHeightTheirColliderGives) {
  // The expected height is the distance from the origin down to the lowest point, times the scale.
  // The capsule's 1.2 includes its round ends, giving 0.6; the scaled box gives 0.5 * 0.5 = 0.25;
  // the off-centre box has its origin on its bottom face, giving 0; the hull's base lies at -0.3,
  // giving 0.3.
  const RestCase cases[] = {
      {"box", {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 0.4, 1}}}, 1, 0.2f},
      {"sphere", {{"type", "Collider"}, {"shape", "Sphere"}, {"radius", 0.3}}, 1, 0.3f},
      {"capsule", {{"type", "Collider"}, {"shape", "Capsule"}, {"radius", 0.25}, {"height", 1.2}}, 1, 0.6f},
      {"cylinder", {{"type", "Collider"}, {"shape", "Cylinder"}, {"radius", 0.3}, {"height", 0.8}}, 1, 0.4f},
      {"scaled box", {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}}, 0.5f, 0.25f},
      {"box off centre",
       {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}, {"center", {0, 0.5, 0}}},
       1,
       0.0f},
      {"hull",
       {{"type", "Collider"},
        {"shape", "ConvexHull"},
        {"points", {{-0.5, -0.3, -0.5}, {0.5, -0.3, -0.5}, {-0.5, -0.3, 0.5}, {0.5, -0.3, 0.5}, {0, 0.4, 0}}}},
       1,
       0.3f},
  };
  Floor();
  std::vector<engine::GameObject*> bodies;
  // Bodies stand 3 apart from x = -9 to x = 9, on a floor that reaches from -10 to 10. An eighth
  // case would land at x = 12, past the edge.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    bodies.push_back(Spawn({{"name", cases[i].name},
                            {"position", {3.0 * static_cast<double>(i) - 9, 2, 0}},
                            {"scale", cases[i].scale},
                            {"components", {{{"type", "Rigidbody"}}, cases[i].collider}}}));
  Run(4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const engine::Transform& t = bodies[i]->GetTransform();
    EXPECT_NEAR(t.Position().y, cases[i].restingY, 0.02f);
    EXPECT_NEAR(t.Position().x, 3.0f * static_cast<float>(i) - 9, 0.3f) << "landed where it fell";
    EXPECT_NEAR(glm::length(bodies[i]->GetComponent<engine::Rigidbody>()->Velocity()), 0.0f, 0.05f);
  }
}

TEST_F(PhysicsFixture, AKinematicBodyMovedByATweenPushesADynamicOne) {
  Floor();
  engine::GameObject* box = DynamicBox({0, 0.5f, 0});
  engine::GameObject* pusher = Spawn({{"name", "Pusher"},
                                      {"position", {-2, 0.5, 0}},
                                      {"components",
                                       {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                        {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}}}}});
  // Lets the box settle first, so that the later movement comes from the push.
  Run(0.5f);
  engine::tweens::MoveX(pusher->GetTransform(), 1.5f, 1.0f);
  Run(2);
  EXPECT_FLOAT_EQ(pusher->GetTransform().Position().x, 1.5f) << "the tween, not physics, places a kinematic body";
  // The pusher stops with its centre at 1.5 and its front face at 2, so a box of half width 0.5
  // must end near 2.5 or beyond.
  EXPECT_GT(box->GetTransform().Position().x, 2.4f) << "pushed ahead of the pusher";
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, TogglingKinematicMidFlightHoldsTheBodyAndReleasesItAgain) {
  Floor();
  engine::GameObject* box = DynamicBox({0, 6, 0});
  auto* body = box->GetComponent<engine::Rigidbody>();
  Run(0.5f);
  // Makes sure the body is really falling, or holding it would prove nothing.
  ASSERT_LT(body->Velocity().y, -3.0f);
  body->SetIsKinematic(true);
  const float heldAt = box->GetTransform().Position().y;
  // The impulse must not be stored for later either: the velocity after release is checked to be
  // zero.
  body->AddForce({0, 100, 0}, engine::ForceMode::Impulse);  // ignored while kinematic
  Run(1);
  EXPECT_NEAR(box->GetTransform().Position().y, heldAt, 0.05f);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));

  body->SetIsKinematic(false);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f) << "released from rest";
  Run(0.2f);
  EXPECT_LT(box->GetTransform().Position().y, heldAt - 0.1f);
  Run(3);
  // Lands at half the height of the box, so the body is fully dynamic again after the release.
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsFixture, ImpulsesAndVelocitiesMoveADynamicBody) {
  // No position is given and gravity is off, so the final position is simply velocity times time.
  engine::GameObject* box = Spawn({{"name", "Box"},
                                   {"components",
                                    {{{"type", "Rigidbody"}, {"mass", 2}, {"useGravity", false}},
                                     {{"type", "Collider"}, {"shape", "Sphere"}, {"radius", 0.5}}}}});
  auto* body = box->GetComponent<engine::Rigidbody>();
  body->AddForce({0, 4, 0}, engine::ForceMode::Impulse);
  // 4 / 2 = 2, and it must be readable at once, before a step has run.
  EXPECT_NEAR(body->Velocity().y, 2.0f, 1e-4f) << "impulse over mass";
  // VelocityChange leaves the mass out: the body gains 1 along x, where an impulse would give 0.5.
  body->AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
  Run(1);
  // The 0.05 leaves room for the Transform trailing by up to one step, which is 2 * 0.02 = 0.04
  // here.
  EXPECT_NEAR(box->GetTransform().Position().y, 2.0f, 0.05f);
  EXPECT_NEAR(box->GetTransform().Position().x, 1.0f, 0.05f);
  body->SetVelocity({0, 0, 0});
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
}

TEST_F(PhysicsFixture, ABodyTurnsAboutTheCentreOfItsColliderNotItsOrigin) {
  // A box whose origin is its bottom face, spun half a turn about the forward axis in space.
  engine::GameObject* box =
      Spawn({{"name", "Box"},
             {"components",
              {{{"type", "Rigidbody"}, {"useGravity", false}, {"angularDrag", 0}},
               {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}, {"center", {0, 0.5, 0}}}}}});
  // Pi radians per second for one second is half a turn. The middle stays at y = 0.5, so the
  // origin swings from y = 0 to y = 1; turning about the origin would leave it at 0. Angular drag
  // is zero so that the turn is not cut short.
  box->GetComponent<engine::Rigidbody>()->SetAngularVelocity({0, 0, glm::pi<float>()});
  Run(1);
  const glm::vec3 simulated = box->GetComponent<engine::Rigidbody>()->Position();
  EXPECT_NEAR(simulated.y, 1.0f, 0.01f) << "the origin went round the middle and is now on top";
  EXPECT_NEAR(simulated.x, 0.0f, 0.01f);
  // The Transform shows the pose blended from the step before, a few degrees behind.
  EXPECT_NEAR(glm::distance(box->GetTransform().Position(), simulated), 0.0f, 0.05f);
}

TEST_F(PhysicsFixture, MovingADynamicBodysTransformTeleportsIt) {
  Floor();
  engine::GameObject* box = DynamicBox({0, 0.5f, 0});
  Run(1);
  box->GetTransform().SetPosition({4, 3, 0});
  // A single fixed step must be enough for the simulation to take over the written position.
  Run(Step);
  EXPECT_NEAR(box->GetComponent<engine::Rigidbody>()->Position().x, 4.0f, 1e-3f);
  // The box then falls from y = 3 to rest at 0.5, so the teleport leaves it dynamic and awake.
  Run(2);
  EXPECT_NEAR(box->GetTransform().Position().x, 4.0f, 0.01f);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsFixture, InterpolationMovesADynamicBodyEveryFrameBetweenFixedSteps) {
  // Frames four times shorter than a fixed step: without interpolation the body would stand still
  // for three frames out of four.
  for (auto mode : {engine::RigidbodyInterpolation::Interpolate, engine::RigidbodyInterpolation::None}) {
    // High up and with no floor, so the body keeps falling throughout and a frame without movement
    // can only come from the display.
    engine::GameObject* box = DynamicBox({0, 50, 0});
    box->GetComponent<engine::Rigidbody>()->SetInterpolation(mode);
    // Eight whole steps give the body speed and earlier poses to blend from.
    runtime.StepFrames(8, Step);
    int still = 0;
    float last = box->GetTransform().Position().y;
    // Forty quarter-step frames cover ten fixed steps. Without interpolation about 30 of them show
    // no movement, and the bound of 25 allows for rounding in when steps fall due.
    for (int frame = 0; frame < 40; ++frame) {
      runtime.Step(Step / 4);
      const float y = box->GetTransform().Position().y;
      EXPECT_LE(y, last);
      still += y == last ? 1 : 0;
      // The body falls, so being behind the simulation means being higher.
      EXPECT_GE(y, box->GetComponent<engine::Rigidbody>()->Position().y) << "never ahead of the simulation";
      last = y;
    }
    if (mode == engine::RigidbodyInterpolation::Interpolate) EXPECT_EQ(still, 0);
    else EXPECT_GE(still, 25);
    // Clears the spot, since the next mode spawns its box at the same place.
    runtime.DestroyImmediate(*box);
  }
}

}  // namespace
