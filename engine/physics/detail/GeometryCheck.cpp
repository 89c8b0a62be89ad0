/*
 * Checks only the dimensions that a collider's shape uses and returns the first problem found, or
 * nothing when they all pass. Box, sphere, capsule and cylinder need positive finite lengths. A
 * hull needs finite points that also span a volume.
 */
#include "engine/physics/detail/GeometryCheck.h"

#include <cmath>

#include <glm/gtx/norm.hpp>

namespace engine::detail {
namespace {

// Infinity would pass the comparison alone, hence the finiteness test.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

// A hull needs volume: four of its points must not lie in one plane.
bool HasVolume(const std::vector<glm::vec3>& points) {
  if (points.size() < 4) return false;
  const glm::vec3 a = points[0];
  // b becomes the point farthest from a, and c the one making the largest triangle with them,
  // which gives the steadiest plane normal. If all points coincide, scale stays 0 and the hull is
  // refused.
  glm::vec3 b = a;
  for (const glm::vec3& p : points)
    if (glm::distance2(p, a) > glm::distance2(b, a)) b = p;
  glm::vec3 c = a;
  float best = 0;
  for (const glm::vec3& p : points) {
    const float area = glm::length2(glm::cross(b - a, p - a));
    if (area > best) best = area, c = p;
  }
  const glm::vec3 normal = glm::cross(b - a, c - a);
  const float scale = glm::length(b - a);
  // Tolerances follow the hull's size: the normal grows with length squared and the dot product
  // below with length cubed. For scale 2 the limits are 4e-6 and 8e-6.
  if (scale <= 0 || glm::length(normal) <= 1e-6f * scale * scale) return false;
  for (const glm::vec3& p : points)
    if (std::abs(glm::dot(normal, p - a)) > 1e-6f * scale * scale * scale) return true;
  return false;
}

}  // namespace

std::optional<GeometryProblem> CheckGeometry(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box:
      if (!Positive(g.size.x) || !Positive(g.size.y) || !Positive(g.size.z))
        return GeometryProblem{"size", "every edge of a box must be longer than zero"};
      break;
    case ColliderShape::Sphere:
      if (!Positive(g.radius)) return GeometryProblem{"radius", "the radius must be greater than zero"};
      break;
    case ColliderShape::Capsule:
    case ColliderShape::Cylinder:
      if (!Positive(g.radius)) return GeometryProblem{"radius", "the radius must be greater than zero"};
      if (!Positive(g.height)) return GeometryProblem{"height", "the height must be greater than zero"};
      break;
    case ColliderShape::ConvexHull:
      for (const glm::vec3& p : g.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
          return GeometryProblem{"points", "every point must be finite"};
      if (!HasVolume(g.points))
        return GeometryProblem{"points", "a hull needs at least four points that are not all in one plane"};
      break;
  }
  return std::nullopt;
}

}  // namespace engine::detail
