/*
 * Loads a spline from fields and converts its local samples to world poses through the object's
 * transform.
 */
#include "engine/spline/SplinePath.h"

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void SplinePath::ReadFields(FieldReader& fields) {
  std::string kindName = "CatmullRom";
  fields.Field("kind", kindName);
  const std::optional<SplineKind> kind = SplineKindFromName(kindName);
  if (!kind) fields.Fail("kind", "expected \"CatmullRom\" or \"Bezier\"");
  std::vector<glm::vec3> points;
  fields.Required("points", points);
  // Checking here ties the problem to the "points" field; the constructor would throw for the same
  // points.
  if (auto problem = Spline::Check(*kind, points)) fields.Fail("points", *problem);
  _spline = Spline(*kind, std::move(points));
}

SplinePose SplinePath::PoseAt(float distance) const {
  const SplineSample sample = _spline.SampleAt(distance);
  const Transform& transform = GetGameObject().GetTransform();
  SplinePose pose;
  pose.position = transform.TransformPoint(sample.position);
  const glm::vec3 forward = transform.TransformDirection(sample.tangent);
  // A path that climbs straight up has no horizontal heading; keep the path object's own then.
  const bool vertical = glm::length(glm::vec3(forward.x, 0, forward.z)) < 1e-4f;
  // Looking along the up vector leaves the sideways axis undefined, hence the vertical case.
  pose.rotation = vertical ? transform.Rotation() : glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0));
  return pose;
}

// The offset is rotated but not scaled, so it stays in world units even if the path object is
// scaled.
glm::vec3 SplinePath::WorldPointAt(float distance, glm::vec3 offset) const {
  const SplinePose pose = PoseAt(distance);
  return pose.position + pose.rotation * offset;
}

}  // namespace engine
