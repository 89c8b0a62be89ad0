#pragma once
// engine/physics/Rigidbody.h — makes its object's first Collider move: dynamic (gravity, forces,
// contacts) or kinematic (follows its Transform and pushes dynamic bodies out of its way).
//
// JSON: { "type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.05, "useGravity": true,
//         "isKinematic": false, "interpolation": "Interpolate" | "None" }
// A mass that is not positive, or a negative drag, is an asset error naming the file and field.
//
// Velocities, forces and sleep act on a dynamic body only; on a kinematic one they are ignored,
// as they are while the object has no enabled Collider.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Collider;
namespace detail {
struct Body;
}

enum class ForceMode {
  Force,           // mass × distance / s², applied over the next step
  Acceleration,    // distance / s², applied over the next step, whatever the mass
  Impulse,         // mass × distance / s, at once
  VelocityChange,  // distance / s, at once, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
 public:
  float Mass() const { return _mass; }
  void SetMass(float mass);  // programming error (throws) unless positive
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool isKinematic);
  RigidbodyInterpolation Interpolation() const { return _interpolation; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { _interpolation = interpolation; }

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& velocity);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The simulated pose (for a dynamic body, not the interpolated one its Transform shows).
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // The collider this body moves, or null.
  Collider* GetCollider() const;

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  detail::Body* Body() const;
  void Refresh();
  void ApplySettings();

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  RigidbodyInterpolation _interpolation = RigidbodyInterpolation::Interpolate;
};

}  // namespace engine
