/*
 * Keeps the settings of a rigid body and passes velocity, force and sleep calls on to Bullet. The
 * two take different paths. Settings are stored in the component's fields, then Refresh asks the
 * world to rebuild the object's colliders. Motion calls look up the live Bullet body through
 * Body() and Dynamic() each time and store nothing here, so without a dynamic body they do nothing
 * and the getters give zero or false.
 */
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {
namespace {

// The text starts as the fallback's own name, so if the reader leaves it untouched the fallback
// comes back. Nothing is returned after Fail, so this relies on Fail not coming back.
RigidbodyInterpolation ReadInterpolation(FieldReader& fields, RigidbodyInterpolation fallback) {
  std::string text = fallback == RigidbodyInterpolation::None ? "None" : "Interpolate";
  fields.Field("interpolation", text);
  if (text == "None") return RigidbodyInterpolation::None;
  if (text == "Interpolate") return RigidbodyInterpolation::Interpolate;
  fields.Fail("interpolation", "expected \"Interpolate\" or \"None\"");
}

}  // namespace

void Rigidbody::ReadFields(FieldReader& fields) {
  fields.Field("mass", _mass);
  fields.Field("drag", _drag);
  fields.Field("angularDrag", _angularDrag);
  fields.Field("useGravity", _useGravity);
  fields.Field("isKinematic", _isKinematic);
  _interpolation = ReadInterpolation(fields, _interpolation);
  // Written as a negated test so that NaN fails too; isfinite then turns away infinity.
  if (!(_mass > 0) || !std::isfinite(_mass)) fields.Fail("mass", "the mass must be greater than zero");
  if (!(_drag >= 0)) fields.Fail("drag", "drag cannot be negative");
  if (!(_angularDrag >= 0)) fields.Fail("angularDrag", "drag cannot be negative");
}

void Rigidbody::SetMass(float mass) {
  // Checked before the field is written, so a rejected value leaves the old mass in place.
  if (!(mass > 0) || !std::isfinite(mass))
    throw std::invalid_argument(fmt::format("Rigidbody::SetMass({}): the mass must be greater than zero", mass));
  _mass = mass;
  Refresh();
}

void Rigidbody::SetDrag(float drag) {
  // A negative drag is clamped here, not rejected as in ReadFields: -2 becomes 0. With 0 as the
  // first argument, NaN also ends up as 0.
  _drag = std::max(0.0f, drag);
  Refresh();
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = std::max(0.0f, drag);
  Refresh();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  // An unchanged value skips the rebuild, which SetMass and the drag setters run on every call.
  if (_useGravity == useGravity) return;
  _useGravity = useGravity;
  Refresh();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (_isKinematic == isKinematic) return;
  _isKinematic = isKinematic;
  Refresh();
}

// Null unless the first collider has a body and that body names this component as its driver.
detail::Body* Rigidbody::Body() const {
  Collider* collider = GetCollider();
  detail::Body* body = collider != nullptr ? collider->_body : nullptr;
  return body != nullptr && body->rigidbody == this ? body : nullptr;
}

Collider* Rigidbody::GetCollider() const { return GetGameObject().GetComponent<Collider>(); }

namespace {
// Filters out kinematic and static bodies, which is how the callers below come to ignore them. The
// pointer stays owned by the Body.
btRigidBody* Dynamic(detail::Body* body) { return body != nullptr && body->IsDynamic() ? body->bullet.get() : nullptr; }
}  // namespace

glm::vec3 Rigidbody::Velocity() const {
  btRigidBody* b = Dynamic(Body());
  return b != nullptr ? detail::ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (btRigidBody* b = Dynamic(Body())) {
    // Bullet does not move a sleeping body, so it is woken first or the new velocity would have no
    // effect.
    b->activate(true);
    b->setLinearVelocity(detail::ToBt(velocity));
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  btRigidBody* b = Dynamic(Body());
  return b != nullptr ? detail::ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (btRigidBody* b = Dynamic(Body())) {
    b->activate(true);
    b->setAngularVelocity(detail::ToBt(velocity));
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* b = Dynamic(Body());
  if (b == nullptr) return;
  b->activate(true);
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides a force by the mass, so multiplying by it first cancels out: an acceleration
    // of 3 on mass 2 is a force of 6, and 6 / 2 gives 3.
    case ForceMode::Acceleration: b->applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* b = Dynamic(Body());
  if (b == nullptr) return;
  b->activate(true);
  const btVector3 t = detail::ToBt(torque);
  // The inertia tensor in world space turns a torque into an angular acceleration.
  const btMatrix3x3& inverseInertia = b->getInvInertiaTensorWorld();
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Inverting the inverse tensor gives the inertia itself, which cancels Bullet's own
    // multiplication by the inverse.
    case ForceMode::Acceleration: b->applyTorque(inverseInertia.inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Dynamic(Body());
  return b != nullptr && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = Dynamic(Body())) {
    // Velocities are cleared first, so a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced form takes effect even in states where setActivationState would be ignored.
    b->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Dynamic(Body())) b->activate(true);
}

glm::vec3 Rigidbody::Position() const {
  detail::Body* body = Body();
  // Bullet's origin is the collider's centre, so ObjectPose takes the offset off again. Without a
  // body the Transform answers.
  return body != nullptr ? body->ObjectPose(body->bullet->getWorldTransform()).position : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
  detail::Body* body = Body();
  return body != nullptr ? detail::ToGlm(body->bullet->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

// With no physics world yet, the change simply stays in the fields.
void Rigidbody::Refresh() {
  if (PhysicsWorld* world = GetGameObject().GetRuntime().FindService<PhysicsWorld>())
    world->RefreshObject(GetGameObject());
}

void Rigidbody::OnEnable() { Refresh(); }
void Rigidbody::OnDisable() { Refresh(); }

}  // namespace engine
