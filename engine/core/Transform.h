#pragma once
// engine/core/Transform.h — position, rotation and scale of a scene object within its parent.
//
// Every GameObject has exactly one Transform (GameObject::GetTransform()). The hierarchy itself is
// the GameObject tree; a Transform only computes poses along it. World values are computed from
// the parent chain on demand, so the tree is the single truth and nothing can go stale.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  GameObject& GetGameObject() const { return _owner; }
  Transform* Parent() const;

  // Local pose, relative to the parent.
  const glm::vec3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const glm::vec3& position) { _localPosition = position; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const glm::quat& rotation) { _localRotation = glm::normalize(rotation); }
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalScale(const glm::vec3& scale) { _localScale = scale; }
  glm::vec3 LocalEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 EulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 TransformDirection(const glm::vec3& direction) const;

  glm::vec3 Forward() const;  // +Z
  glm::vec3 Right() const;    // +X
  glm::vec3 Up() const;       // +Y
  void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

  void Translate(const glm::vec3& delta) { _localPosition += delta; }

 private:
  GameObject& _owner;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
};

// Rotation helpers shared by assets and tweens: Euler angles in degrees, applied Z, then X, then Y
// (the order phone engines use, so authored angles mean what an artist expects).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace engine
