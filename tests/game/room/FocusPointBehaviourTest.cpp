// The camera's focus point leans with the steering and springs back to where it started.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/room/FocusPointBehaviour.h"

namespace {

TEST(FocusPointBehaviourTest, LeansBySteeringAndReturnsByTenTimesTheFrameTime) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  engine::GameObject& object = runtime.CreateObject("Focus");
  object.GetTransform().SetLocalPosition(glm::vec3(1, 2, 3));
  auto& focus = object.AddComponent<Game::Scripts::FocusPointBehaviour>();
  runtime.Step(0.0);  // starts it: the resting place is taken here

  focus.UpdatePos(2.0f);  // default lean of one unit per unit of steering
  EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 3.0f);
  runtime.Step(0.05);  // half the way back
  EXPECT_NEAR(object.GetTransform().LocalPosition().x, 2.0f, 1e-4f);
  runtime.Step(0.2);  // a long frame goes all the way, never past it
  EXPECT_NEAR(object.GetTransform().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, 2.0f);
}

}  // namespace
