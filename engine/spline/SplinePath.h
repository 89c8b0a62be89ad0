#pragma once
// engine/spline/SplinePath.h — an authored path: a spline in its object's local space.
//
// Followers (SplineFollower.h) move objects along it, ribbons (SplineRibbon.h) draw roads and
// edges along it. Lengths and speeds are in the path object's local units: authored paths sit at
// scale 1, so those are world units too.
//
// JSON: { "type": "SplinePath", "kind": "CatmullRom" | "Bezier", "points": [[x, y, z], ...] }
// A path of fewer than two points, a Bezier path whose count is not 3n + 1, or points that all lie
// on one spot fail to load with an error naming the file and the "points" field.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

struct SplinePose {
  glm::vec3 position{0.0f};        // world
  glm::quat rotation{1, 0, 0, 0};  // world; +Z along the path, +Y as close to world up as the slope allows
};

class SplinePath : public Component {
 public:
  const Spline& GetSpline() const { return _spline; }
  // Programming error (std::invalid_argument) for points Spline::Check refuses.
  void SetSpline(SplineKind kind, std::vector<glm::vec3> points) { _spline = Spline(kind, std::move(points)); }
  float Length() const { return _spline.Length(); }

  // The pose at that distance from the start, clamped to the path.
  SplinePose PoseAt(float distance) const;
  // An offset in the path's frame at that distance: x to the right, y up, z ahead.
  glm::vec3 WorldPointAt(float distance, glm::vec3 offset) const;

  void ReadFields(FieldReader& fields) override;

 private:
  Spline _spline;
};

}  // namespace engine
