/*
 * Builds a frame packet from the live scene and checks its passes, batches and instances without a
 * GL context. The fixture places a camera and offers a helper for coloured boxes; each test fills
 * the scene, calls Build once and reads the packet. A pass belongs to one camera, and its batches
 * refer to ranges in an instance array shared by the packet.
 */
#include "engine/render/detail/FrameBuilder.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"
#include "tests/engine/render/SceneFixture.h"

namespace {

struct FrameBuilderTest : ::testing::Test {
  // The colour goes on the renderer's own material, so boxes can differ in colour while sharing
  // the box mesh.
  engine::MeshRenderer& Box(glm::vec3 position, glm::vec4 color = glm::vec4(1.0f)) {
    auto& renderer = scene.Make("Box", position).AddComponent<engine::MeshRenderer>();
    renderer.GetMaterial().SetColor(color);
    return renderer;
  }
  render_test::SceneFixture scene;
  // Unrotated, the camera looks along +Z, so an object at the origin is 10 units in front of it.
  engine::Camera& camera = scene.Make("Camera", {0, 0, -10}).AddComponent<engine::Camera>();
  engine::detail::FrameBuilder builder;
  engine::detail::FramePacket packet;
};

TEST_F(FrameBuilderTest, SameMeshAndShadingBecomeOneInstancedBatch) {
  // The boxes form five columns from x = -2 to 2 and ten rows from y = -1 to 0.8, all within view,
  // so culling does not lower the count.
  for (int i = 0; i < 50; ++i)
    Box({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) * 0.2f - 1, 0}, {1, 0, 0, 1});
  // A different mesh cannot join the boxes' batch, which accounts for the second batch and the
  // 51st instance.
  scene.Make("Ball").AddComponent<engine::MeshRenderer>().SetMesh(std::string("Sphere"));
  builder.Build(packet);
  ASSERT_EQ(packet.passes.size(), 1u);
  ASSERT_EQ(packet.passes[0].batches.size(), 2u);
  unsigned total = 0;
  for (const auto& batch : packet.passes[0].batches) total += batch.count;
  EXPECT_EQ(total, 51u);
  EXPECT_EQ(packet.instances.size(), 51u);
}

TEST_F(FrameBuilderTest, ObjectsOutsideTheViewAreCulled) {
  Box({0, 0, 0});
  Box({0, 0, -20});   // behind the camera
  Box({100, 0, 0});   // far to the side
  Box({0, 0, 2000});  // beyond the far plane
  builder.Build(packet);
  EXPECT_EQ(packet.instances.size(), 1u);
}

TEST_F(FrameBuilderTest, TransparentItemsFollowOpaqueOnesFarthestFirst) {
  // The transparent boxes are added nearest first, at 10 and then 20 units from the camera, so
  // drawing green before red has to come from sorting. The opaque box at 15 units lies between
  // them yet still goes first.
  Box({0, 0, 0}, {1, 0, 0, 0.5f});
  Box({0, 0, 10}, {0, 1, 0, 0.5f});
  Box({0, 0, 5});
  builder.Build(packet);
  const auto& batches = packet.passes[0].batches;
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_FALSE(batches[0].transparent);
  ASSERT_TRUE(batches[1].transparent);
  ASSERT_EQ(batches[1].count, 2u);  // instances draw in order, so one batch keeps the sort
  // A batch's first is an index into the packet's instances, so the batch covers first up to first
  // + count - 1.
  EXPECT_EQ(packet.instances[batches[1].first].color, glm::vec4(0, 1, 0, 0.5f));
  EXPECT_EQ(packet.instances[batches[1].first + 1].color, glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(FrameBuilderTest, CamerasPassInDepthOrderWithTheirSkyAndTheLight) {
  auto& overlay = scene.Make("Overlay").AddComponent<engine::Camera>();
  // The higher depth makes the overlay the second pass, drawn over the first. It clears only
  // depth, which keeps the first camera's colours.
  overlay.SetDepth(5);
  overlay.SetClearFlags(engine::CameraClearFlags::Depth);
  // The sky sits on the first camera's object, so it is that camera's pass that reports one.
  auto& sky = camera.GetGameObject().AddComponent<engine::Skybox>();
  sky.SetMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Sky));
  auto& light = scene.Make("Sun", {}, {90, 0, 0}).AddComponent<engine::Light>();
  light.SetIntensity(0.5f);
  builder.Build(packet);
  ASSERT_EQ(packet.passes.size(), 2u);
  EXPECT_TRUE(packet.passes[0].hasSky);
  EXPECT_EQ(packet.passes[1].clear, engine::CameraClearFlags::Depth);
  EXPECT_TRUE(packet.hasLight);
  EXPECT_NEAR(packet.lightDirection.y, -1.0f, 1e-5f);  // pitched 90° down
  EXPECT_NEAR(packet.lightColor.x, 0.5f, 1e-6f);
}

}  // namespace
