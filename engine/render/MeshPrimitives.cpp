/*
 * Generates the vertices and indices of the primitive shapes. Flat shapes are put together from
 * quads, while round ones sweep a profile about the Y axis, with discs closing the cylinder. The
 * helpers append to a Geometry and offset their indices by the vertices already there, so parts
 * can be combined in one buffer. Parts never share vertices, which keeps the edges between them
 * sharp.
 */
#include "engine/render/MeshPrimitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::primitives {
namespace {

// Adds a quad a, b, c, d given counter-clockwise about its normal.
void AddQuad(Geometry& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  // Taken before the vertices are added, so the indices point at this quad's own four. The second
  // quad of a box has base 4 and adds 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(g.vertices.size());
  g.vertices.push_back({a, n, {0, 0}});
  g.vertices.push_back({b, n, {1, 0}});
  g.vertices.push_back({c, n, {1, 1}});
  g.vertices.push_back({d, n, {0, 1}});
  g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about Y from a profile of (radius, y, normal radial part, normal y).
Geometry Revolve(const std::vector<glm::vec4>& profile, int slices) {
  Geometry g;
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    const glm::vec4 p = profile[static_cast<std::size_t>(r)];
    // Runs to s == slices inclusive, repeating the first column with u = 1. Without that seam
    // column the last strip would run u backwards to 0 and squeeze the whole texture into it.
    for (int s = 0; s <= slices; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
      const float cx = std::cos(a), sz = std::sin(a);
      // The tiny offset keeps normalize away from a zero vector. v follows the ring number, not
      // the distance along the profile, and needs at least two rings.
      g.vertices.push_back({{p.x * cx, p.y, p.x * sz},
                            glm::normalize(glm::vec3(p.z * cx, p.w, p.z * sz) + glm::vec3(1e-9f)),
                            {static_cast<float>(s) / static_cast<float>(slices),
                             static_cast<float>(r) / static_cast<float>(rings - 1)}});
    }
  }
  // Vertices per ring, seam included. The default sphere has 17 rings of 25, so 425 vertices, and
  // 16 * 24 * 2 = 768 triangles.
  const auto stride = static_cast<std::uint32_t>(slices + 1);
  for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      const std::uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Going up the profile and round the angle, (a, c, b) faces outward.
      g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
    }
  }
  return g;
}

// A fan round a centre vertex. The rim gets its own vertices because its normals point along Y,
// while those of the adjoining side point outward.
void AddDisc(Geometry& g, float y, float radius, bool up, int slices) {
  const auto centre = static_cast<std::uint32_t>(g.vertices.size());
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  g.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= slices; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
    g.vertices.push_back(
        {{radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    // The angle runs from +X towards +Z, which is clockwise seen from above, so the upward disc
    // takes its rim vertices in reverse order.
    if (up) g.indices.insert(g.indices.end(), {centre, b, a});
    else g.indices.insert(g.indices.end(), {centre, a, b});
  }
}

}  // namespace

Geometry Box() {
  Geometry g;
  const float h = 0.5f;
  AddQuad(g, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // +X
  AddQuad(g, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // -X
  AddQuad(g, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // +Y
  AddQuad(g, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // -Y
  AddQuad(g, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // +Z
  AddQuad(g, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // -Z
  return g;
}

Geometry Sphere(int slices, int stacks) {
  std::vector<glm::vec4> profile;
  for (int i = 0; i <= stacks; ++i) {
    // Latitude from -90 to 90 degrees, bottom to top as Revolve's winding requires. With 16
    // stacks, i = 8 is the equator: radius 0.5, y = 0.
    const float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  return Revolve(profile, slices);
}

Geometry Cylinder(int slices) {
  // Two rings with purely radial normals make the open side wall; the discs then close it at y = 1
  // and y = -1.
  Geometry g = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, slices);
  AddDisc(g, 1, 0.5f, true, slices);
  AddDisc(g, -1, 0.5f, false, slices);
  return g;
}

// No separate wall is built. The bottom half ends and the top half starts with a ring of radius
// 0.5, at y = -0.5 and y = 0.5, and Revolve joins those two into the straight section.
Geometry Capsule(int slices, int capStacks) {
  std::vector<glm::vec4> profile;
  for (int i = 0; i <= capStacks; ++i) {  // bottom hemisphere, centred at y = -0.5
    const float phi =
        -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capStacks);
    profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  for (int i = 0; i <= capStacks; ++i) {  // top hemisphere, centred at y = +0.5
    const float phi = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capStacks);
    profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  return Revolve(profile, slices);
}

Geometry Plane() {
  Geometry g;
  AddQuad(g, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
  // uvs follow x and z so textures are not mirrored when seen from above
  g.vertices[0].uv = {0, 0};
  // Overrides AddQuad's corner order, which would have run u along z.
  g.vertices[1].uv = {0, 1};
  g.vertices[2].uv = {1, 1};
  g.vertices[3].uv = {1, 0};
  return g;
}

Geometry Quad() {
  Geometry g;
  AddQuad(g, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  // Here u is x + 0.5 and v is y + 0.5, so u runs along X and v along Y.
  g.vertices[0].uv = {0, 0};
  g.vertices[1].uv = {0, 1};
  g.vertices[2].uv = {1, 1};
  g.vertices[3].uv = {1, 0};
  return g;
}

}  // namespace engine::primitives
