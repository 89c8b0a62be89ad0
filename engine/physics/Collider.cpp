/*
 * Takes a collider's settings from asset fields or setters, checks them, and keeps the physics
 * world's copy in step. Values are stored on the component first; Refresh then has PhysicsWorld
 * rebuild the body from them, and does nothing while the collider is out of the world. OnEnable
 * and OnDisable bring the collider in and out, and PhysicsWorld sets and clears _body along the
 * way.
 */
#include "engine/physics/Collider.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/GeometryCheck.h"

namespace engine {
namespace {

// A missing "shape" leaves the default text and so reads as a box. Nothing is returned after Fail,
// so this relies on Fail not coming back.
ColliderShape ReadShape(FieldReader& fields) {
  std::string text = "Box";
  fields.Field("shape", text);
  if (text == "Box") return ColliderShape::Box;
  if (text == "Sphere") return ColliderShape::Sphere;
  if (text == "Capsule") return ColliderShape::Capsule;
  if (text == "Cylinder") return ColliderShape::Cylinder;
  if (text == "ConvexHull") return ColliderShape::ConvexHull;
  fields.Fail(
      "shape",
      fmt::format("unknown shape \"{}\" (expected \"Box\", \"Sphere\", \"Capsule\", \"Cylinder\" or \"ConvexHull\")",
                  text));
}

ColliderAxis ReadAxis(FieldReader& fields) {
  std::string text = "Y";
  fields.Field("direction", text);
  if (text == "X") return ColliderAxis::X;
  if (text == "Y") return ColliderAxis::Y;
  if (text == "Z") return ColliderAxis::Z;
  fields.Fail("direction", "expected \"X\", \"Y\" or \"Z\"");
}

// Only the fields of the chosen shape are read, so a "radius" on a box is an unknown field.
void ReadShapeFields(FieldReader& fields, ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: fields.Field("size", g.size); break;
    case ColliderShape::Sphere: fields.Field("radius", g.radius); break;
    case ColliderShape::Capsule:
    case ColliderShape::Cylinder:
      fields.Field("radius", g.radius);
      fields.Field("height", g.height);
      g.direction = ReadAxis(fields);
      break;
    case ColliderShape::ConvexHull: fields.Required("points", g.points); break;
  }
}

}  // namespace

void Collider::ReadFields(FieldReader& fields) {
  ColliderGeometry g;
  g.shape = ReadShape(fields);
  fields.Field("center", g.center);
  ReadShapeFields(fields, g);
  // The checks run on the local g, so a geometry that fails them does not reach _geometry.
  if (auto problem = detail::CheckGeometry(g)) fields.Fail(problem->field, problem->message);
  _geometry = std::move(g);
  fields.Field("isTrigger", _isTrigger);
  fields.Field("friction", _friction);
  fields.Field("bounciness", _bounciness);
  // Written as a negated comparison so that NaN, for which >= is false, is refused as well.
  if (!(_friction >= 0)) fields.Fail("friction", "friction cannot be negative");
  if (!(_bounciness >= 0 && _bounciness <= 1)) fields.Fail("bounciness", "bounciness runs from 0 to 1");
}

void Collider::SetGeometry(ColliderGeometry geometry) {
  if (auto problem = detail::CheckGeometry(geometry))
    throw std::invalid_argument(fmt::format("Collider::SetGeometry: {}: {}", problem->field, problem->message));
  _geometry = std::move(geometry);
  Refresh();
}

void Collider::SetIsTrigger(bool isTrigger) {
  // An unchanged value skips the rebuild that Refresh would cause.
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  Refresh();
}

void Collider::SetMaterial(float friction, float bounciness) {
  // Out-of-range values are clamped here, not refused as in an asset: (-1, 1.5) is stored as (0,
  // 1).
  _friction = std::max(0.0f, friction);
  _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  Refresh();
}

Rigidbody* Collider::AttachedRigidbody() const {
  Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
  if (body == nullptr || !body->IsActiveAndEnabled()) return nullptr;
  // Only the object's first Collider gets the Rigidbody; a second one sees null here and is built
  // as static.
  return GetGameObject().GetComponent<Collider>() == this ? body : nullptr;
}

void Collider::Refresh() {
  if (_body == nullptr) return;
  if (PhysicsWorld* world = GetGameObject().GetRuntime().FindService<PhysicsWorld>()) world->RefreshCollider(*this);
}

void Collider::OnEnable() { GetGameObject().GetRuntime().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  // The lookup can come back null when the world is already gone; its destructor has then cleared
  // _body itself.
  if (PhysicsWorld* world = GetGameObject().GetRuntime().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace engine
