#pragma once
// engine/physics/PhysicsWorld.h — rigid bodies, trigger volumes and scene queries, on Bullet.
//
// What it offers
//   - Collider (Collider.h): box, sphere, capsule, cylinder or convex hull, solid or trigger,
//     authored in scene and template JSON.
//   - Rigidbody (Rigidbody.h): mass, drag, gravity, a kinematic switch the game flips at run time,
//     forces, impulses, velocity, sleeping.
//   - Trigger enter/stay/exit and collision enter/exit delivered to components that implement the
//     handler interfaces of PhysicsHandlers.h, with the other collider (and so its tag).
//   - Ray casts and sphere casts: nearest hit or all hits, filtered by layer mask (RaycastHit.h).
//     Tap-to-pick: world.Raycast(Camera::Main()->ScreenPointToRay(point)).
//   - Collision layers: a collider is on its object's layer; IgnoreLayerCollision() says which
//     layers pass through each other, IgnoreCollision() which two colliders do.
//   - Debug drawing of collider outlines and contact points, switched on and off here and drawn
//     by engine/physics_debug/PhysicsDebugView.h.
//   - PhysicsSettings (PhysicsSettings.h): gravity, ignored layer pairs and debug drawing authored
//     in a scene.
//
// Getting it: the world is a per-run service, runtime.Service<PhysicsWorld>(); the first enabled
// collider makes it. It steps once per fixed step in the Runtime's Fixed phase (after the
// components' FixedUpdate, before fixed-update routines) and delivers that step's contact events
// right after it. Headless runs step exactly the same way.
//
// Design decisions
//   - The scene tree stays the one truth about poses. Static colliders (no Rigidbody on their
//     object) and kinematic bodies follow their Transform, read before every step, so tweens and
//     parents move them; a kinematic body moved that way pushes dynamic ones. Dynamic bodies
//     write their world pose back to their Transform after each step; a Transform that someone
//     else moved since is taken as a teleport.
//   - Interpolation: between fixed steps a dynamic body's Transform shows its pose blended
//     between the last two steps (Rigidbody::SetInterpolation), written at the start of each
//     frame's update, so motion is smooth at any frame rate. Game code that reads such a
//     Transform reads what the player sees; Rigidbody::Position() is the simulated pose.
//   - One Bullet object per Collider. A Rigidbody drives the first Collider of its own object;
//     further colliders on that object, and colliders on child objects, are static colliders that
//     follow their Transforms (they never collide with their own object).
//   - Triggers are collision objects without contact response. Enter, stay and exit come from the
//     narrow phase, so they mean real overlap, not overlapping bounding boxes; this also covers a
//     trigger on a moving kinematic body. At least one of the two needs a Rigidbody (kinematic or
//     dynamic), and a collision needs a dynamic one, as in the phone engines our scenes come from.
//   - Events are collected after the step and then delivered, so handlers may destroy objects,
//     disable colliders or flip kinematic switches. A collider that is disabled or destroyed
//     leaves its pairs silently: no exit event is sent to or about it.
//   - Switching kinematic on or off re-adds the body to Bullet (the only reliable way to change
//     its kind), which happens at once; contact pairs survive it because events are computed
//     only after the next step.
//   - Queries see the colliders where they stood at the last step, or at the first query of the
//     frame, whichever is later. Call SyncTransforms() to query again after moving objects within
//     the same frame.
//   - A body sits at its collider's centre, so a dynamic one turns about the middle of its shape
//     (its centre of mass), wherever its object's origin is.
//   - Scale: a collider takes its object's lossy scale (a sphere the largest component); a zero
//     scale shrinks it to a speck rather than removing it.
//   - Bullet stays behind this header; nothing public includes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class GameObject;
class Runtime;
class Collider;
class Rigidbody;

struct PhysicsDebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec3 color{1.0f};
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 Gravity() const;  // (0, -9.81, 0) by default
  void SetGravity(const glm::vec3& gravity);
  // Layers 0..31. By default every layer collides with every other.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Two colliders that pass through each other whatever their layers (foam inside its box). The
  // pair is forgotten when either collider is disabled or destroyed.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

  // --- queries (nearest first for the All forms) ---
  std::optional<RaycastHit> Raycast(const Ray& ray, const QueryFilter& filter = {});
  std::vector<RaycastHit> RaycastAll(const Ray& ray, const QueryFilter& filter = {});
  // A ray that starts inside a collider does not hit it. A sphere of the radius swept along the
  // ray hits a collider it starts in at distance 0.
  std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, const QueryFilter& filter = {});
  std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, const QueryFilter& filter = {});
  // Reads every static and kinematic collider's Transform now (see the design notes above).
  void SyncTransforms();

  // --- stepping ---
  // One step of the given length; the Runtime calls it every fixed step. Public for tools and
  // benchmarks that step a world by hand.
  void Simulate(float seconds);
  std::size_t BodyCount() const;

  // --- debug drawing ---
  // When on, every step records collider outlines (green solid, yellow trigger, grey asleep) and
  // contact points (red); the presentation draws them over the scene.
  void SetDebugDrawEnabled(bool enabled);
  bool IsDebugDrawEnabled() const;
  const std::vector<PhysicsDebugLine>& DebugLines() const;

  // --- used by Collider and Rigidbody ---
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Rebuilds the colliders of the object after its Rigidbody or a collider's shape changed.
  void RefreshObject(GameObject& object);
  void RefreshCollider(Collider& collider);

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
