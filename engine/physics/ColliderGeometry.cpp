/*
 * Builds a ColliderGeometry for one shape at a time, setting fields that shape uses and leaving
 * the rest at their defaults. Nothing is checked here; Collider runs the checks when it takes a
 * geometry.
 */
#include "engine/physics/ColliderGeometry.h"

namespace engine {

ColliderGeometry ColliderGeometry::Box(const glm::vec3& size, const glm::vec3& center) {
  ColliderGeometry g;
  g.shape = ColliderShape::Box;
  g.size = size;
  g.center = center;
  return g;
}

ColliderGeometry ColliderGeometry::Sphere(float radius, const glm::vec3& center) {
  ColliderGeometry g;
  g.shape = ColliderShape::Sphere;
  g.radius = radius;
  g.center = center;
  return g;
}

ColliderGeometry ColliderGeometry::Capsule(float radius, float height, ColliderAxis direction) {
  ColliderGeometry g;
  g.shape = ColliderShape::Capsule;
  g.radius = radius;
  g.height = height;
  g.direction = direction;
  return g;
}

ColliderGeometry ColliderGeometry::Cylinder(float radius, float height, ColliderAxis direction) {
  // Both shapes use the same fields, so only the tag differs.
  ColliderGeometry g = Capsule(radius, height, direction);
  g.shape = ColliderShape::Cylinder;
  return g;
}

ColliderGeometry ColliderGeometry::ConvexHull(std::vector<glm::vec3> points) {
  ColliderGeometry g;
  g.shape = ColliderShape::ConvexHull;
  // Taken by value and moved, so a caller passing a temporary copies no points.
  g.points = std::move(points);
  return g;
}

}  // namespace engine
