/*
 * Takes each named primitive mesh, walks its index list three at a time to compare the triangle's
 * geometric normal with its stored vertex normals, and measures its bounding box over all
 * vertices. An unknown name has to give null.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace {

// Every triangle of every primitive winds counter-clockwise about its vertices' outward normals,
// and the sizes match the documented ones.
TEST(MeshPrimitives, WindingFollowsTheNormalsAndSizesMatch) {
  const struct {
    const char* name;
    glm::vec3 size;
  } cases[] = {{"Box", {1, 1, 1}},     {"Sphere", {1, 1, 1}}, {"Cylinder", {1, 2, 1}}, {"Capsule", {1, 2, 1}},
               {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}},   {"Cube", {1, 1, 1}}};
  for (const auto& c : cases) {
    auto mesh = engine::Mesh::Primitive(c.name);
    ASSERT_NE(mesh, nullptr) << c.name;
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    int wrong = 0;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, cc = v[idx[i + 2]].position;
      // For corners in counter-clockwise order the cross product points towards the viewer, so it
      // should agree with the outward normals.
      const glm::vec3 n = glm::cross(b - a, cc - a);
      if (glm::length(n) < 1e-9f) continue;  // degenerate pole triangles
      // The comparison adds 1 for a triangle facing against, or at right angles to, the sum of its
      // three vertex normals.
      wrong += glm::dot(n, v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal) <= 0;
    }
    EXPECT_EQ(wrong, 0) << c.name;
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& vertex : v) {
      lo = glm::min(lo, vertex.position);
      hi = glm::max(hi, vertex.position);
    }
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(hi[axis] - lo[axis], c.size[axis], 1e-4f) << c.name << " axis " << axis;
  }
  EXPECT_EQ(engine::Mesh::Primitive("Teapot"), nullptr);
}

}  // namespace
