/*
 * Builds a ribbon beside a curved, climbing path and checks that its corners keep their sideways
 * and upward distance from the path all along it. The vertices come in the holder's space, so each
 * is taken to world space first and then into the frame of a path pose.
 */
#include "engine/spline/SplineRibbon.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

TEST(SplineRibbon, KerbAlongACurveKeepsItsWidthAndOffsetFromThePath) {
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  auto& path = runtime.CreateObject("Path").AddComponent<engine::SplinePath>();
  path.SetSpline(engine::SplineKind::CatmullRom, {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 2, 20}});
  engine::GameObject& holder = runtime.CreateObject("Kerb");
  holder.GetTransform().SetPosition({3, 0, 0});  // the ribbon's own space is not the path's

  engine::SplineRibbon::Shape shape;
  // The width is centred on the offset, so the edges lie at 2.2 - 0.2 = 2.0 and 2.2 + 0.2 = 2.4.
  shape.width = 0.4f;
  shape.offset = 2.2f;
  shape.thickness = 0.2f;
  const auto geometry = engine::SplineRibbon::Build(path, shape, &holder.GetTransform());
  ASSERT_FALSE(geometry.vertices.empty());
  EXPECT_EQ(geometry.indices.size() % 3, 0u);
  // Every corner lies 2.0 or 2.4 to the right of the nearest path point, 0 or 0.2 above it.
  const float length = path.Length();
  for (const auto& vertex : geometry.vertices) {
    const glm::vec3 world = holder.GetTransform().TransformPoint(vertex.position);
    float best = 1e9f;
    glm::vec3 local{0.0f};
    // Scans the path in steps of 0.03 for the pose with the smallest forward offset. The vertex
    // then lies almost in that pose's cross-section, where x is the distance to the side and y the
    // height.
    for (float d = 0; d <= length; d += 0.03f) {
      const engine::SplinePose pose = path.PoseAt(d);
      const glm::vec3 offset = glm::inverse(pose.rotation) * (world - pose.position);
      if (std::abs(offset.z) < best) {
        best = std::abs(offset.z);
        local = offset;
      }
    }
    EXPECT_TRUE(std::abs(local.x - 2.0f) < 0.02f || std::abs(local.x - 2.4f) < 0.02f) << local.x;
    EXPECT_TRUE(std::abs(local.y) < 0.02f || std::abs(local.y - 0.2f) < 0.02f) << local.y;
  }
}

}  // namespace
