/*
 * Turns a collider's geometry into a Bullet shape and converts poses between the object and its
 * Bullet body. BuildShape makes the shape at unit scale; ApplyScale then scales it, picks its
 * margin and works out the offset from the object's origin to the collider's centre. BulletPose
 * and ObjectPose both rely on that offset, so ApplyScale has to run first and again whenever the
 * scale changes.
 */
#include "engine/physics/detail/Body.h"

#include <algorithm>
#include <stdexcept>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {
namespace {

// Bullet's default margin; shapes smaller than a few margins get a proportionally smaller one,
// or the margin would round them off into something else.
constexpr float kMaxMargin = 0.04f;
// With a smallest half extent of 0.1 the margin is 0.02; from 0.2 upwards the 0.04 cap applies.
constexpr float kMarginShare = 0.2f;
constexpr float kMinScale = 1e-3f;
constexpr float kHullMargin = 0.004f;

btVector3 AxisVector(ColliderAxis axis, float along, float across) {
  switch (axis) {
    case ColliderAxis::X: return {along, across, across};
    case ColliderAxis::Y: return {across, along, across};
    case ColliderAxis::Z: return {across, across, along};
  }
  // Reached only by a value outside the enum, which is treated as Y.
  return {across, along, across};
}

std::unique_ptr<btCollisionShape> BuildCapsule(const ColliderGeometry& g) {
  // Our height counts the caps; Bullet's is the straight part between them.
  const float straight = std::max(0.0f, g.height - 2.0f * g.radius);
  // A height of 2 with radius 0.5 leaves a straight part of 1. A height of 0.8 would give -0.2, so
  // it is clamped to 0 and the capsule becomes a sphere of radius 0.5.
  switch (g.direction) {
    case ColliderAxis::X: return std::make_unique<btCapsuleShapeX>(g.radius, straight);
    case ColliderAxis::Y: return std::make_unique<btCapsuleShape>(g.radius, straight);
    case ColliderAxis::Z: return std::make_unique<btCapsuleShapeZ>(g.radius, straight);
  }
  return nullptr;
}

std::unique_ptr<btCollisionShape> BuildCylinder(const ColliderGeometry& g) {
  // Bullet takes half extents: half the height along the axis, the full radius across it.
  const btVector3 half = AxisVector(g.direction, g.height * 0.5f, g.radius);
  switch (g.direction) {
    case ColliderAxis::X: return std::make_unique<btCylinderShapeX>(half);
    case ColliderAxis::Y: return std::make_unique<btCylinderShape>(half);
    case ColliderAxis::Z: return std::make_unique<btCylinderShapeZ>(half);
  }
  return nullptr;
}

// Measured on the shape as currently scaled, so ApplyScale sets the scaling before calling this.
float SmallestHalfExtent(const btCollisionShape& shape) {
  btVector3 low, high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 half = (high - low) * 0.5f;
  return std::min({half.x(), half.y(), half.z()});
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: return std::make_unique<btBoxShape>(ToBt(g.size * 0.5f));
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(g.radius);
    case ColliderShape::Capsule: return BuildCapsule(g);
    case ColliderShape::Cylinder: return BuildCylinder(g);
    case ColliderShape::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box update, which then runs once after the last point.
      for (const glm::vec3& p : g.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      return hull;
    }
  }
  throw std::invalid_argument("unknown collider shape");
}

void ApplyScale(Body& body, const ColliderGeometry& geometry, const glm::vec3& lossyScale) {
  const ColliderShape shape = geometry.shape;
  // The sign is dropped and tiny values are raised, so (-2, 0, 1) becomes (2, 0.001, 1).
  glm::vec3 scale = glm::max(glm::abs(lossyScale), glm::vec3(kMinScale));
  // A sphere has to stay round, so (1, 3, 2) scales it by 3 on every axis.
  if (shape == ColliderShape::Sphere) scale = glm::vec3(std::max({scale.x, scale.y, scale.z}));
  body.shape->setLocalScaling(ToBt(scale));
  if (shape == ColliderShape::Box || shape == ColliderShape::Cylinder) {
    // Box and cylinder keep their outer size when the margin changes.
    body.shape->setMargin(std::min(kMaxMargin, kMarginShare * SmallestHalfExtent(*body.shape)));
  } else if (shape == ColliderShape::ConvexHull) {
    // A hull grows by its margin, so it gets a thin one: resting heights stay true to the points.
    body.shape->setMargin(0);
    body.shape->setMargin(std::min(kHullMargin, kMarginShare * SmallestHalfExtent(*body.shape)));
  }
  // Uses the raw scale, sign included, so a mirrored object has its collider's centre on the
  // mirrored side.
  body.offset = geometry.center * lossyScale;
  body.appliedScale = lossyScale;
}

// The offset turns with the object: at (5, 0, 0), rotated 90 degrees about Z, an offset of (0, 1,
// 0) puts the centre at (4, 0, 0).
btTransform Body::BulletPose(const Pose& object) const {
  return ToBt(object.position + object.rotation * offset, object.rotation);
}

// Exact reverse of BulletPose: (4, 0, 0) less the rotated offset (-1, 0, 0) gives (5, 0, 0) back.
Pose Body::ObjectPose(const btTransform& bullet) const {
  const glm::quat rotation = ToGlm(bullet.getRotation());
  return Pose{ToGlm(bullet.getOrigin()) - rotation * offset, rotation};
}

}  // namespace engine::detail
