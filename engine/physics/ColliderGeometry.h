#pragma once
// engine/physics/ColliderGeometry.h — the shape of a collider, in its object's local space,
// before the object's scale.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, ConvexHull };
enum class ColliderAxis { X, Y, Z };

struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0.0f};                    // offset from the object's origin
  glm::vec3 size{1.0f};                      // Box: full edge lengths
  float radius = 0.5f;                       // Sphere, Capsule, Cylinder
  float height = 2.0f;                       // Capsule (caps included), Cylinder: full length
  ColliderAxis direction = ColliderAxis::Y;  // Capsule, Cylinder: the long axis
  std::vector<glm::vec3> points;             // ConvexHull: at least four, not all in one plane

  static ColliderGeometry Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
  static ColliderGeometry Sphere(float radius, const glm::vec3& center = glm::vec3(0.0f));
  static ColliderGeometry Capsule(float radius, float height, ColliderAxis direction = ColliderAxis::Y);
  static ColliderGeometry Cylinder(float radius, float height, ColliderAxis direction = ColliderAxis::Y);
  static ColliderGeometry ConvexHull(std::vector<glm::vec3> points);
};

}  // namespace engine
