#pragma once
// engine/physics/Collider.h — a solid or trigger volume of one shape on its object.
//
// JSON:
//   { "type": "Collider", "shape": "Box", "size": [1, 1, 1], "center": [0, 0, 0] }
//   { "type": "Collider", "shape": "Sphere", "radius": 0.5 }
//   { "type": "Collider", "shape": "Capsule" | "Cylinder", "radius": 0.5, "height": 2, "direction": "Y" }
//   { "type": "Collider", "shape": "ConvexHull", "points": [[x, y, z], ...] }
//   every shape also takes "center", "isTrigger" (false), "friction" (0.6), "bounciness" (0 to 1, 0).
// Only the fields of the chosen shape are accepted. A zero or negative size, radius or height, an
// unknown shape and a flat or too small hull are asset errors naming the file and the field.
//
// Without a Rigidbody on its object the collider is static: it follows its Transform but nothing
// moves it. With one, it is that body's shape (see PhysicsWorld.h for the details).
#include "engine/core/Component.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {

class Rigidbody;
namespace detail {
struct Body;
}

class Collider : public Component {
 public:
  const ColliderGeometry& Geometry() const { return _geometry; }
  // Programming error (throws) for a geometry that fails the checks assets get.
  void SetGeometry(ColliderGeometry geometry);

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger);
  float Friction() const { return _friction; }
  float Bounciness() const { return _bounciness; }
  void SetMaterial(float friction, float bounciness);

  // The Rigidbody that drives this collider, or null (static, or a second collider of its object).
  Rigidbody* AttachedRigidbody() const;
  // True while the collider takes part in the simulation (enabled and active).
  bool IsInWorld() const { return _body != nullptr; }

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  void Refresh();

  ColliderGeometry _geometry;
  bool _isTrigger = false;
  float _friction = 0.6f;
  float _bounciness = 0.0f;
  detail::Body* _body = nullptr;  // set while the collider is in the world
};

}  // namespace engine
