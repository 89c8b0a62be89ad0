#pragma once
// engine/physics/detail/Body.h — the Bullet side of one collider: its shape, its collision object
// and the poses the world keeps for interpolation and for noticing teleports.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderGeometry.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

enum class BodyKind { Static, Kinematic, Dynamic };

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose&) const = default;
};

struct Body {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // drives the body when set
  GameObject* object = nullptr;
  BodyKind kind = BodyKind::Static;
  int layer = 0;
  bool trigger = false;

  std::unique_ptr<btCollisionShape> shape;  // the collider's own shape, centred on the body
  glm::vec3 offset{0.0f};                   // the collider's centre in the object's frame, scaled
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> bullet;
  glm::vec3 appliedScale{1.0f};
  glm::vec3 velocityBeforeStep{0.0f};  // what a collision's relative velocity is made of

  Pose previous, current;  // the last two simulated poses (dynamic bodies)
  Pose written;            // what the world last wrote to the Transform, read back
  Pose synced;             // what the world last read from the Transform (static, kinematic)

  bool IsDynamic() const { return kind == BodyKind::Dynamic; }
  // The body sits at the collider's centre, so that a dynamic body turns about the middle of its
  // shape; the object's pose is that less the offset.
  btTransform BulletPose(const Pose& object) const;
  Pose ObjectPose(const btTransform& bullet) const;
};

// The Bullet shape of a geometry, at unit scale. Throws std::invalid_argument for a geometry that
// cannot be built (the checks of ColliderGeometry.cpp keep that from happening).
std::unique_ptr<btCollisionShape> BuildShape(const ColliderGeometry& geometry);
// Sets the body's shape and offset to the object's lossy scale, keeping small shapes' margins
// inside them.
void ApplyScale(Body& body, const ColliderGeometry& geometry, const glm::vec3& lossyScale);

}  // namespace engine::detail
