#pragma once
// engine/physics/PhysicsHandlers.h — the interfaces a component implements to hear about
// contacts of its object's colliders.
//
// After each physics step, every enabled component of either object that implements the matching
// interface is called, once per pair and event, with what it touched:
//
//     class Coin : public engine::Component, public engine::ITriggerEnterHandler {
//       void OnTriggerEnter(engine::Collider& other) override {
//         if (other.GetGameObject().CompareTag("Player")) ...
//       }
//     };
//
// A pair with a trigger in it raises the trigger events (enter, then stay every step while the two
// overlap, then exit); two solid colliders raise the collision events. See PhysicsWorld.h for
// when pairs count and what happens when one side goes away.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, at the contact
  glm::vec3 point{0.0f};             // the deepest contact point (enter only)
  glm::vec3 normal{0.0f};            // from the other collider towards this one (enter only)

  GameObject& GetGameObject() const;  // the other object
  Rigidbody* GetRigidbody() const;    // the other's Rigidbody, or null
};

class ITriggerEnterHandler {
 public:
  virtual ~ITriggerEnterHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
};

class ITriggerStayHandler {
 public:
  virtual ~ITriggerStayHandler() = default;
  virtual void OnTriggerStay(Collider& other) = 0;
};

class ITriggerExitHandler {
 public:
  virtual ~ITriggerExitHandler() = default;
  virtual void OnTriggerExit(Collider& other) = 0;
};

class ICollisionEnterHandler {
 public:
  virtual ~ICollisionEnterHandler() = default;
  virtual void OnCollisionEnter(const Collision& collision) = 0;
};

class ICollisionExitHandler {
 public:
  virtual ~ICollisionExitHandler() = default;
  virtual void OnCollisionExit(const Collision& collision) = 0;
};

}  // namespace engine
