/*
 * Derives world poses from local ones by walking up the GameObject tree. Getters recurse through
 * Parent() to the root and combine the results on the way back; setters turn the world value into
 * the parent's space and store just the local one. Nothing is cached, so a change to an ancestor
 * shows in the next call, and the cost of a world query grows with depth.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // Inverse of QuatFromEuler (Y * X * Z), from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the entry slightly past 1, where asin gives NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0;
  float z = 0;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X near 90 or 270 degrees, Y and Z turn about the same axis and only their combination
    // is known: Z stays 0 and Y takes it all. Euler (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // An angle of -30 is reported as 330.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

Transform* Transform::Parent() const {
  GameObject* parent = _owner.Parent();
  return parent == nullptr ? nullptr : &parent->GetTransform();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { _localRotation = QuatFromEuler(degrees); }

glm::mat4 Transform::LocalMatrix() const {
  // Builds translation * rotation * scale, so a point is scaled first, then turned, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  const Transform* parent = Parent();
  return parent == nullptr ? LocalMatrix() : parent->LocalToWorldMatrix() * LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// The parent's full matrix applies: local (1, 0, 0) under an unrotated root at (10, 0, 0) with
// scale 2 gives (12, 0, 0).
glm::vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent == nullptr ? _localPosition : parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(const glm::vec3& position) {
  const Transform* parent = Parent();
  _localPosition = parent == nullptr ? position : parent->InverseTransformPoint(position);
}

glm::quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent == nullptr ? _localRotation : parent->Rotation() * _localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
  const Transform* parent = Parent();
  // Undoes the parent's turn first: 120 degrees about Y under a parent at 90 stores 30.
  _localRotation = glm::normalize(parent == nullptr ? rotation : glm::inverse(parent->Rotation()) * rotation);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent == nullptr ? _localScale : parent->LossyScale() * _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 direction = target - Position();
  // Closer than a millionth of a unit there is no usable direction, and normalizing zero would
  // give NaN; the rotation stays as it was.
  if (glm::dot(direction, direction) < 1e-12f) return;
  // quatLookAtLH points +Z at the target, matching Forward().
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

}  // namespace engine
