/*
 * Tests ray and sphere queries against three unit boxes that stay where they are put. Rays are
 * either sent through the camera, by projecting a world point to the screen and back, or written
 * out directly so that distances can be worked out by hand. The expected hits follow from the
 * layout: the front boxes cover x from -2 to -1 and from 1 to 2, with near faces at z = -0.5.
 * After code moves an object, SyncTransforms or a runtime step must come before the next query.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_testing::PhysicsFixture;

// Two boxes side by side with a gap between them, a third one behind the left one, and a camera
// looking at them, as the room's boxes stand before the player.
struct QueryTest : PhysicsFixture {
  QueryTest() {
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetResolution(540, 960);
    // The trailing [0] with the leading & yields the same pointer that GetComponent returned.
    camera = &Spawn({{"name", "Camera"},
                     {"tag", "MainCamera"},
                     {"position", {0, 1, -8}},
                     {"components", {{{"type", "Camera"}}}}})
                  ->GetComponent<engine::Camera>()[0];
    left = Box("Left", {-1.5, 1, 0});
    right = Box("Right", {1.5, 1, 0});
    behind = Box("Behind", {-1.5, 1, 4});
  }
  engine::GameObject* Box(const std::string& name, glm::vec3 at) {
    // Kinematic, so gravity does not move the boxes, yet each still has a Rigidbody for a hit to
    // report.
    return Spawn({{"name", name},
                  {"position", {at.x, at.y, at.z}},
                  {"components",
                   {{{"type", "Rigidbody"}, {"isKinematic", true}},
                    {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}}}}});
  }
  // A round trip through screen space, so picking is tested together with both camera conversions.
  engine::Ray RayThrough(glm::vec3 world) const {
    return camera->ScreenPointToRay(glm::vec2(camera->WorldToScreenPoint(world)));
  }

  engine::Camera* camera = nullptr;
  engine::GameObject *left = nullptr, *right = nullptr, *behind = nullptr;
};

TEST_F(QueryTest, ARayFromAScreenPointPicksTheNearestBoxAndMissesThroughTheGap) {
  const auto picked = World().Raycast(RayThrough({-1.5f, 1, 0}));
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(&picked->GetGameObject(), left);
  EXPECT_NEAR(picked->point.z, -0.5f, 1e-3f) << "on the near face";
  EXPECT_NEAR(picked->normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(picked->distance, glm::distance(picked->point, RayThrough({-1.5f, 1, 0}).origin), 1e-3f);
  EXPECT_EQ(picked->GetRigidbody(), left->GetComponent<engine::Rigidbody>());

  // x = 0 runs midway between the boxes, a full unit from either side.
  EXPECT_FALSE(World().Raycast(RayThrough({0, 1, 0})).has_value());
  EXPECT_TRUE(World().RaycastAll(RayThrough({0, 1, 0})).empty());
}

TEST_F(QueryTest, AllHitsComeNearestFirstAndTheFilterDropsLayersTriggersAndDistance) {
  // Runs straight along z through the left box and the one behind. The near face of the second is
  // at z = 3.5, so its distance is 3.5 + 5 = 8.5.
  const engine::Ray ray{{-1.5f, 1, -5}, {0, 0, 1}};
  const auto all = World().RaycastAll(ray);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0].GetGameObject(), left);
  EXPECT_EQ(&all[1].GetGameObject(), behind);
  EXPECT_NEAR(all[1].distance, 8.5f, 1e-3f);

  left->SetLayer(8);
  World().SyncTransforms();
  auto hit = World().Raycast(ray, {.layerMask = engine::AllLayers & ~engine::LayerBit(8)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->GetGameObject(), behind);
  EXPECT_FALSE(World().Raycast(ray, {.layerMask = engine::LayerBit(3)}).has_value());
  // With the left box masked out, a reach of 8 ends at z = 3, half a unit short of the box behind.
  EXPECT_FALSE(
      World().Raycast(ray, {.maxDistance = 8, .layerMask = engine::AllLayers & ~engine::LayerBit(8)}).has_value());

  // Triggers are hit by default, and only hitTriggers = false leaves them out.
  behind->GetComponent<engine::Collider>()->SetIsTrigger(true);
  EXPECT_TRUE(World().Raycast(ray, {.layerMask = engine::AllLayers & ~engine::LayerBit(8)}).has_value());
  EXPECT_FALSE(
      World().Raycast(ray, {.layerMask = engine::AllLayers & ~engine::LayerBit(8), .hitTriggers = false}).has_value());
}

TEST_F(QueryTest, QueriesSeeObjectsThatTweensOrCodeMoved) {
  left->GetTransform().SetPosition({0, 1, 0});  // into the gap
  World().SyncTransforms();
  const auto hit = World().Raycast(RayThrough({0, 1, 0}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->GetGameObject(), left);
  // A later frame syncs by itself.
  right->GetTransform().SetPosition({0, 1, -2});
  // Far shorter than a fixed step, so the sync must not depend on a physics step being due. The
  // right box now stands in front of the left one.
  runtime.Step(0.001);
  EXPECT_EQ(&World().Raycast(RayThrough({0, 1, 0}))->GetGameObject(), right);
}

TEST_F(QueryTest, ASphereCastHitsWhatItsRadiusReachesInTheGap) {
  // The boxes' inner sides are 1 away from this line, so radius 0.9 slips through and 1.1 touches.
  const engine::Ray ray{{0, 1, -5}, {0, 0, 1}};
  EXPECT_FALSE(World().SphereCast(ray, 0.9f).has_value());
  const auto hit = World().SphereCast(ray, 1.1f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.z, -0.5f, 0.05f);
  const auto all = World().SphereCastAll(ray, 1.1f);
  EXPECT_EQ(all.size(), 3u) << "left, right and, further on, the one behind";
}

TEST_F(QueryTest, ARayStartingInsideAColliderMissesItWhileASphereHitsItAtOnce) {
  // Starts at the centre of the left box. The ray reports only the box behind, while the sphere
  // also reports the overlap, at distance 0.
  const engine::Ray fromInside{{-1.5f, 1, 0}, {0, 0, 1}};
  const auto rays = World().RaycastAll(fromInside);
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(&rays[0].GetGameObject(), behind);
  const auto spheres = World().SphereCastAll(fromInside, 0.2f);
  ASSERT_EQ(spheres.size(), 2u);
  EXPECT_EQ(&spheres[0].GetGameObject(), left);
  EXPECT_FLOAT_EQ(spheres[0].distance, 0.0f);
}

}  // namespace
