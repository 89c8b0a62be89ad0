/*
 * Sweeps a rectangular cross section along a path and hands the mesh to the object's renderer.
 * Build divides the chosen stretch into equal sections, places each side's corners with the path's
 * pose and converts them from world space into the requested space. Awake calls it with the
 * object's own transform, so the path must have its final shape and placement by then.
 */
#include "engine/spline/SplineRibbon.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// One side of the cross section: a quad strip between two corner offsets (x right, y up) in the
// path's frame, facing `normal` in that frame.
struct Side {
  // Corner a gets texture coordinate 0 across the strip and b gets 1; swapping them would also
  // reverse the triangle winding.
  glm::vec2 a, b;
  glm::vec3 normal;
};

}  // namespace

void SplineRibbon::ReadFields(FieldReader& fields) {
  if (!fields.Has("path")) fields.Fail("path", "a ribbon needs the \"@id\" of its SplinePath");
  fields.Ref("path", _path);
  fields.Field("width", _shape.width);
  fields.Field("offset", _shape.offset);
  fields.Field("lift", _shape.lift);
  fields.Field("thickness", _shape.thickness);
  fields.Field("step", _shape.step);
  fields.Field("from", _shape.from);
  fields.Field("to", _shape.to);
  // The negated comparisons also refuse NaN. The lower limit on step bounds the number of sections
  // per unit of path.
  if (!(_shape.width > 0)) fields.Fail("width", "expected a width above 0");
  if (!(_shape.step >= 0.05f)) fields.Fail("step", "expected a step of at least 0.05");
  if (!(_shape.from >= 0 && _shape.from < _shape.to && _shape.to <= 1))
    fields.Fail("to", "expected 0 <= from < to <= 1");
}

primitives::Geometry SplineRibbon::Build(const SplinePath& path, const Shape& shape, const Transform* space) {
  primitives::Geometry out;
  const float begin = shape.from * path.Length(), end = shape.to * path.Length();
  // The step is an upper limit: a stretch of 10 with step 3 gives 4 sections of 2.5, so both ends
  // are met exactly.
  const int sections = std::max(1, static_cast<int>(std::ceil((end - begin) / shape.step)));
  const float half = shape.width / 2, top = shape.lift + shape.thickness, bottom = shape.lift;
  std::vector<Side> sides{{{shape.offset - half, top}, {shape.offset + half, top}, {0, 1, 0}}};
  // A thick ribbon adds its right and left walls; the underside and the two end faces are not
  // built.
  if (shape.thickness > 0) {
    sides.push_back({{shape.offset + half, top}, {shape.offset + half, bottom}, {1, 0, 0}});
    sides.push_back({{shape.offset - half, bottom}, {shape.offset - half, top}, {-1, 0, 0}});
  }
  auto toSpace = [space](glm::vec3 world) { return space ? space->InverseTransformPoint(world) : world; };
  auto dirToSpace = [space](glm::vec3 world) {
    // The 0 in w leaves out the translation, and normalizing removes the length change a scaled
    // object causes.
    return space ? glm::normalize(glm::vec3(space->WorldToLocalMatrix() * glm::vec4(world, 0))) : world;
  };
  for (const Side& side : sides) {
    // Each side has its own vertices, since corners shared between sides would need two different
    // normals.
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    for (int i = 0; i <= sections; ++i) {
      const float distance = begin + (end - begin) * static_cast<float>(i) / static_cast<float>(sections);
      const SplinePose pose = path.PoseAt(distance);
      const glm::vec3 normal = dirToSpace(pose.rotation * side.normal);
      for (const glm::vec2& corner : {side.a, side.b}) {
        const glm::vec3 world = pose.position + pose.rotation * glm::vec3(corner.x, corner.y, 0);
        // Dividing distance by width keeps the texture's proportions: at width 4, distance 8 gives
        // 2 repeats. Distance counts from the path's start, not from the ribbon's.
        out.vertices.push_back({toSpace(world), normal, {corner == side.a ? 0.0f : 1.0f, distance / shape.width}});
      }
    }
    for (int i = 0; i < sections; ++i) {
      // Each section adds two vertices per side. For i = 1 and first = 0 the corners are 2, 3, 4,
      // 5, giving triangles 2, 4, 3 and 3, 4, 5.
      const std::uint32_t a = first + static_cast<std::uint32_t>(i) * 2, b = a + 1, c = a + 2, d = a + 3;
      // Corner a runs along the left edge of the side as seen from outside; +Z is ahead.
      out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
    }
  }
  return out;
}

void SplineRibbon::Awake() {
  const SplinePath* path = _path.Get();
  auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
  if (path == nullptr || renderer == nullptr) {
    log::Error("SplineRibbon on \"" + GetGameObject().Name() + "\" needs a path and a MeshRenderer on its object");
    return;
  }
  primitives::Geometry geometry = Build(*path, _shape, &GetGameObject().GetTransform());
  renderer->SetMesh(std::make_shared<Mesh>("Ribbon " + GetGameObject().Name(), std::move(geometry.vertices),
                                           std::move(geometry.indices)));
}

}  // namespace engine
