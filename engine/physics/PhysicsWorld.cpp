/*
 * Mirrors each enabled collider as one Bullet rigid body and carries poses both ways between
 * Transforms and Bullet. While a collider is in the world, it and its Body point at each other,
 * and Bullet's user pointer leads back to the Body. A step pushes changed Transforms into Bullet,
 * simulates once, writes dynamic poses back and then updates the contact events. Before each
 * update, Interpolate blends the last two step poses into the Transforms that ask for it. Casts
 * sync at most once per frame, and most changes to a collider's settings are made by rebuilding
 * its body.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ContactEvents.h"
#include "engine/physics/detail/DebugLineCollector.h"

namespace engine {

using detail::Body;
using detail::BodyKind;
using detail::Pose;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Bullet's sleep thresholds (0.8 m/s) would freeze a slowly sliding box; these let bodies come to
// rest first.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Casts are finite in Bullet; this is far beyond any scene of ours.
constexpr float kMaxQueryDistance = 10000.0f;
// Allowed difference per position axis, and for rotations in 1 - |dot|, where it comes to about
// 0.16 degrees.
constexpr float kPoseEpsilon = 1e-6f;

// Relies on the user pointer Build sets before the body enters the world; the filters below follow
// it without a null check.
Body& BodyOf(const btCollisionObject* object) { return *static_cast<Body*>(object->getUserPointer()); }

bool SamePose(const Pose& a, const Pose& b) {
  // The absolute value is needed because q and -q are the same rotation.
  return glm::all(glm::lessThanEqual(glm::abs(a.position - b.position), glm::vec3(kPoseEpsilon))) &&
         std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - kPoseEpsilon;
}

Pose PoseOf(const Transform& t) { return Pose{t.Position(), t.Rotation()}; }

// Pairs Bullet should look at: the layers must agree, an object never meets itself, and a pair
// without a dynamic body matters only when a trigger and a Rigidbody are in it.
using IdPair = std::pair<std::uint64_t, std::uint64_t>;

// Ordered by id, so (7, 3) and (3, 7) both become (3, 7) and a pair is found whichever way round
// it is named.
IdPair PairOf(const Collider& a, const Collider& b) { return std::minmax(a.InstanceId(), b.InstanceId()); }

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept the other: each one's layer bit has to be in the other's mask.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const Body& a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body& b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (a.object == b.object) return false;
    if (!ignored.empty() &&
        std::find(ignored.begin(), ignored.end(), PairOf(*a.collider, *b.collider)) != ignored.end())
      return false;
    if (a.IsDynamic() || b.IsDynamic()) return true;
    // A kinematic trigger over a static floor passes, as does a kinematic solid in a static
    // trigger; two static colliders or two kinematic solids do not.
    return (a.trigger || b.trigger) && (a.kind != BodyKind::Static || b.kind != BodyKind::Static);
  }
  std::vector<IdPair> ignored;  // a handful at most: foam pieces and their box
};

bool Accepts(const Body& body, const QueryFilter& filter) {
  return (LayerBit(body.layer) & filter.layerMask) != 0 && (filter.hitTriggers || !body.trigger);
}

// Wraps a Bullet ray callback and replaces its own group and mask test with Accepts, so layers and
// triggers are judged by the caller's QueryFilter.
template <class Base>
struct Filtered : Base {
  Filtered(const btVector3& from, const btVector3& to, const QueryFilter& f) : Base(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
  }
  QueryFilter filter;
};

// Every object a sweep touches, the nearest touch of each.
struct AllConvexHits final : btCollisionWorld::ConvexResultCallback {
  explicit AllConvexHits(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = result.m_hitNormalLocal;
    // Some shapes report the normal in the object's own space; rotating by its basis brings it
    // into world space. The hit point is in world space already, despite its name.
    if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    hits.push_back(Hit{result.m_hitCollisionObject, result.m_hitFraction, result.m_hitPointLocal, normal});
    return m_closestHitFraction;  // keep the cut-off at the end of the sweep
  }
  struct Hit {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 point, normal;
  };
  QueryFilter filter;
  std::vector<Hit> hits;
};

// Bullet gives a hit as a fraction of the cast, so 0.25 of a 40 unit cast is a distance of 10.
RaycastHit MakeHit(const btCollisionObject* object, float fraction, float length, const btVector3& point,
                   const btVector3& normal) {
  return RaycastHit{BodyOf(object).collider, ToGlm(point), glm::normalize(ToGlm(normal)), fraction * length};
}

// One collider can be hit several times. After sorting, the first entry of each collider is its
// nearest, and later ones are dropped: A at 5, B at 2, A at 3 becomes B at 2, A at 3.
void SortAndDedupe(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  std::vector<Collider*> seen;
  std::erase_if(hits, [&seen](const RaycastHit& h) {
    if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) return true;
    seen.push_back(h.collider);
    return false;
  });
}

}  // namespace

// The Bullet parts are declared before world because it is built from them and keeps pointers to
// them; members are destroyed in reverse, so world goes before they do.
struct PhysicsWorld::Impl {
  explicit Impl(Runtime& r)
      : runtime(r), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setDebugDrawer(&debugLines);
    // Every layer meets every other until IgnoreLayerCollision clears bits.
    layerMasks.fill(AllLayers);
  }

  Runtime& runtime;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
  // Held by pointer because Collider::_body and Bullet's user pointer keep each Body's address,
  // which must survive the vector growing.
  std::vector<std::unique_ptr<Body>> bodies;
  // Bit b of layerMasks[a] is set while layers a and b may meet. The table is kept symmetric.
  std::array<std::uint32_t, 32> layerMasks{};
  detail::ContactEvents contacts;
  detail::DebugLineCollector debugLines;
  bool debugDraw = false;
  // The frame whose Transforms Bullet already has; -1 before the first sync.
  long long syncedFrame = -1;
  HandlerId fixedHook = 0, frameHook = 0;

  void Build(Body& body);
  void Unbuild(Body& body);
  void Rebuild(Body& body);
  void Sync(Body& body);
  void SyncAll();
  void SyncOncePerFrame();
  void WriteBack(Body& body);
  void Interpolate(float fraction);
  void Step(float seconds);
  void RefilterAll();
};

// --- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::Build(Body& body) {
  Collider& collider = *body.collider;
  const Transform& t = body.object->GetTransform();
  // Looked up anew on each build, so a Rigidbody that was enabled or disabled changes the body's
  // kind at the next rebuild.
  body.rigidbody = collider.AttachedRigidbody();
  body.kind = body.rigidbody == nullptr       ? BodyKind::Static
              : body.rigidbody->IsKinematic() ? BodyKind::Kinematic
                                              : BodyKind::Dynamic;
  body.layer = std::clamp(body.object->Layer(), 0, 31);
  body.trigger = collider.IsTrigger();

  const ColliderGeometry& geometry = collider.Geometry();
  body.shape = detail::BuildShape(geometry);
  detail::ApplyScale(body, geometry, t.LossyScale());

  const Pose pose = PoseOf(t);
  // To Bullet, mass 0 means a body that forces cannot move, which suits static and kinematic ones.
  // Inertia is taken after ApplyScale so that it fits the scaled shape.
  const float mass = body.IsDynamic() ? body.rigidbody->Mass() : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) body.shape->calculateLocalInertia(mass, inertia);
  body.motion.m_graphicsWorldTrans = body.BulletPose(pose);
  // A kinematic body needs the motion state because Bullet reads its pose from there on each step.
  // A static one has none and starts from m_startWorldTransform.
  btRigidBody::btRigidBodyConstructionInfo info(mass, body.kind == BodyKind::Static ? nullptr : &body.motion,
                                                body.shape.get(), inertia);
  info.m_startWorldTransform = body.motion.m_graphicsWorldTrans;
  info.m_friction = collider.Friction();
  info.m_restitution = collider.Bounciness();
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  if (body.rigidbody != nullptr) {
    // Bullet multiplies velocity by (1 - damping)^dt, so this damping gives a decay of exp(-drag *
    // dt). Drag 0 gives damping 0; drag 1 gives about 0.63, leaving 37% of the speed after one
    // second.
    info.m_linearDamping = 1.0f - std::exp(-body.rigidbody->Drag());
    info.m_angularDamping = 1.0f - std::exp(-body.rigidbody->AngularDrag());
  }
  body.bullet = std::make_unique<btRigidBody>(info);
  btRigidBody& b = *body.bullet;
  b.setUserPointer(&body);
  int flags = b.getCollisionFlags();
  // A trigger still has its contacts detected, but nothing is pushed by them.
  if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Mass 0 made Bullet mark the body static, so that flag is taken off before the kinematic one
  // goes on.
  if (body.kind == BodyKind::Kinematic)
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);
  if (body.trigger) b.setCustomDebugColor(btVector3(1.0f, 0.9f, 0.1f));
  // A kinematic body is moved from outside, so it must not fall asleep between moves.
  if (body.kind == BodyKind::Kinematic) b.setActivationState(DISABLE_DEACTIVATION);
  // Has to be set before addRigidBody, which otherwise gives the body the world's gravity; the
  // flag also keeps later world gravity changes away from it.
  if (body.IsDynamic() && !body.rigidbody->UseGravity()) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Group and mask are copied into the broadphase proxy here, so a later change of layer or masks
  // needs a rebuild to take effect.
  world.addRigidBody(&b, static_cast<int>(LayerBit(body.layer)),
                     static_cast<int>(layerMasks[static_cast<std::size_t>(body.layer)]));
  if (body.IsDynamic() && !body.rigidbody->UseGravity()) b.setGravity(btVector3(0, 0, 0));

  // All remembered poses start equal, so a new body is neither interpolated nor taken for
  // teleported.
  body.previous = body.current = body.synced = pose;
  body.written = pose;
}

void PhysicsWorld::Impl::Unbuild(Body& body) {
  // The body leaves the world before it is freed, and the shape goes last because the body points
  // at it. The Body entry itself stays for Rebuild to fill again.
  if (body.bullet) world.removeRigidBody(body.bullet.get());
  body.bullet.reset();
  body.shape.reset();
}

void PhysicsWorld::Impl::Rebuild(Body& body) {
  // A dynamic body that stays dynamic keeps its motion and its simulated pose.
  const bool wasDynamic = body.IsDynamic() && body.bullet;
  // Copied out before Unbuild frees the Bullet body and Build resets the poses.
  btVector3 velocity(0, 0, 0), spin(0, 0, 0);
  const Pose previous = body.previous, current = body.current;
  if (wasDynamic) {
    velocity = body.bullet->getLinearVelocity();
    spin = body.bullet->getAngularVelocity();
  }
  Unbuild(body);
  Build(body);
  // A body that has just become kinematic or static does not get its old velocity back. For one
  // still dynamic, restoring both poses lets Interpolate carry on without a jump.
  if (wasDynamic && body.IsDynamic()) {
    body.bullet->setLinearVelocity(velocity);
    body.bullet->setAngularVelocity(spin);
    body.previous = previous;
    body.current = current;
  }
}

void PhysicsWorld::Impl::RefilterAll() {
  for (auto& body : bodies) Rebuild(*body);
}

// --- poses -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync(Body& body) {
  const Transform& t = body.object->GetTransform();
  if (body.object->Layer() != body.layer) Rebuild(body);
  // Taken after the layer check, because Rebuild replaces body.bullet and an earlier reference
  // would dangle.
  btRigidBody& b = *body.bullet;
  const glm::vec3 scale = t.LossyScale();
  if (scale != body.appliedScale) {
    detail::ApplyScale(body, body.collider->Geometry(), scale);
    // Inertia depends on the shape's size, so a dynamic body needs it worked out again for the new
    // scale; the mass stays the same.
    if (body.IsDynamic()) {
      btVector3 inertia;
      body.shape->calculateLocalInertia(body.rigidbody->Mass(), inertia);
      b.setMassProps(body.rigidbody->Mass(), inertia);
      b.updateInertiaTensor();
    }
    world.updateSingleAabb(&b);
  }
  const Pose pose = PoseOf(t);
  switch (body.kind) {
    case BodyKind::Static:
    case BodyKind::Kinematic:
      // Compared with synced, not written: the world does not write these Transforms, so any
      // difference comes from outside.
      if (SamePose(pose, body.synced)) return;
      body.synced = pose;
      // Both copies are needed: the step reads a kinematic pose from the motion state, while casts
      // use the world transform.
      body.motion.m_graphicsWorldTrans = body.BulletPose(pose);
      b.setWorldTransform(body.motion.m_graphicsWorldTrans);
      world.updateSingleAabb(&b);
      return;
    case BodyKind::Dynamic:
      // Someone moved the Transform since the world last wrote it: a teleport.
      if (SamePose(pose, body.written)) return;
      b.setWorldTransform(body.BulletPose(pose));
      // Bullet keeps a separate transform for its own interpolation, which would otherwise still
      // hold the old place.
      b.setInterpolationWorldTransform(b.getWorldTransform());
      // A sleeping body would otherwise hang where it was put.
      b.activate(true);
      // With previous equal to current, Interpolate does not draw the jump as a slide. Velocity is
      // left as it was.
      body.previous = body.current = body.written = pose;
      world.updateSingleAabb(&b);
      return;
  }
}

void PhysicsWorld::Impl::SyncAll() {
  // Sync may rebuild a body whose layer changed, which never adds or removes bodies.
  for (auto& body : bodies) Sync(*body);
  syncedFrame = runtime.GetClock().frameCount;
}

void PhysicsWorld::Impl::SyncOncePerFrame() {
  // Many casts in a frame thus cost one pass. A Transform moved after that pass is seen by casts
  // once SyncTransforms, a step or a new frame brings the next sync.
  if (syncedFrame != runtime.GetClock().frameCount) SyncAll();
}

void PhysicsWorld::Impl::WriteBack(Body& body) {
  const Pose pose = body.ObjectPose(body.bullet->getWorldTransform());
  body.previous = body.current;
  body.current = pose;
  // The second test matters after interpolation: the Transform may hold a blended pose, so a body
  // that has stopped still writes its final pose once.
  if (body.previous == body.current && SamePose(body.written, pose)) return;  // at rest
  Transform& t = body.object->GetTransform();
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  // Read back from the Transform so that rounding in its setters is not taken by Sync for a
  // teleport.
  body.written = PoseOf(t);
}

void PhysicsWorld::Impl::Interpolate(float fraction) {
  for (auto& body : bodies) {
    if (!body->IsDynamic() || body->rigidbody->Interpolation() != RigidbodyInterpolation::Interpolate) continue;
    // A resting body is skipped, which leaves its Transform untouched.
    if (body->previous == body->current) continue;
    // Before the step's pose by the part of a step not simulated yet.
    Transform& t = body->object->GetTransform();
    // With previous x = 2, current x = 4 and fraction 0.25 the object is shown at x = 2.5;
    // Bullet's own pose stays at 4.
    t.SetPosition(glm::mix(body->previous.position, body->current.position, fraction));
    t.SetRotation(glm::slerp(body->previous.rotation, body->current.rotation, fraction));
    // Without this, Sync would see the blended pose as a move from outside and pull the body back
    // to it.
    body->written = PoseOf(t);
  }
}

void PhysicsWorld::Impl::Step(float seconds) {
  if (seconds <= 0) return;
  SyncAll();
  // Saved now because the solver changes velocities on impact, so the approach speed cannot be
  // read after the step.
  for (auto& body : bodies)
    body->velocityBeforeStep =
        body->kind == BodyKind::Static ? glm::vec3(0.0f) : ToGlm(body->bullet->getLinearVelocity());
  // Zero substeps makes Bullet take the whole time as a single step, without collecting or
  // splitting it itself.
  world.stepSimulation(seconds, 0);
  for (auto& body : bodies)
    if (body->IsDynamic()) WriteBack(*body);
  // Transforms and Bullet agree after the write-back, so casts later in this frame need no sync.
  syncedFrame = runtime.GetClock().frameCount;
  if (debugDraw) {
    debugLines.Lines().clear();
    world.debugDrawWorld();
  }
  // Comes last, when the Transforms carry the new poses and the loops over bodies have ended.
  contacts.Update(dispatcher);
}

// --- the world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _impl(std::make_unique<Impl>(runtime)) {
  // The hooks hold this raw pointer, so the destructor must remove them before Impl goes.
  Impl* impl = _impl.get();
  impl->fixedHook =
      runtime.AddFrameHook(FramePhase::Fixed, [impl] { impl->Step(impl->runtime.GetClock().fixedDeltaTime); });
  // After the frame's fixed steps and before anything reads poses in the update.
  impl->frameHook = runtime.AddFrameHook(FramePhase::EarlyUpdate,
                                         [impl] { impl->Interpolate(impl->runtime.GetClock().fixedStepFraction); });
}

PhysicsWorld::~PhysicsWorld() {
  // Hooks go first so that no step can run on a half dismantled world. Clearing each _body then
  // makes the colliders report that they are out of it.
  _impl->runtime.RemoveFrameHook(FramePhase::Fixed, _impl->fixedHook);
  _impl->runtime.RemoveFrameHook(FramePhase::EarlyUpdate, _impl->frameHook);
  for (auto& body : _impl->bodies) {
    body->collider->_body = nullptr;
    _impl->Unbuild(*body);
  }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  _impl->world.setGravity(ToBt(gravity));
  for (auto& body : _impl->bodies)
    if (body->IsDynamic()) body->bullet->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // A layer outside 0 to 31 is quietly skipped, since it has no mask and no bit.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
  auto& masks = _impl->layerMasks;
  const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
  if (ignore) {
    // For layers 8 and 9 this clears bit 9 in mask 8 and bit 8 in mask 9. With layerA equal to
    // layerB, the layer stops meeting itself.
    masks[a] &= ~LayerBit(layerB);
    masks[b] &= ~LayerBit(layerA);
  } else {
    masks[a] |= LayerBit(layerB);
    masks[b] |= LayerBit(layerA);
  }
  _impl->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  // One side is enough to ask, as the masks are changed in pairs.
  return (_impl->layerMasks[static_cast<std::size_t>(layerA)] & LayerBit(layerB)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto& ignored = _impl->filter.ignored;
  const IdPair pair = PairOf(a, b);
  const bool known = std::find(ignored.begin(), ignored.end(), pair) != ignored.end();
  // Asking for the state the pair already has adds no duplicate and rebuilds nothing.
  if (ignore == known) return;
  if (ignore) ignored.push_back(pair);
  else std::erase(ignored, pair);
  // A fresh broadphase proxy makes Bullet ask the filter about its pairs again.
  if (a._body != nullptr) _impl->Rebuild(*a._body);
}

void PhysicsWorld::Simulate(float seconds) { _impl->Step(seconds); }

std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(); }

void PhysicsWorld::AddCollider(Collider& collider) {
  // Adding a collider twice changes nothing, so it has at most one Body.
  if (collider._body != nullptr) return;
  auto body = std::make_unique<Body>();
  body->collider = &collider;
  body->object = &collider.GetGameObject();
  _impl->Build(*body);
  // Moving the unique_ptr into the list leaves the Body where it is, so this pointer and the one
  // Bullet got in Build stay valid.
  collider._body = body.get();
  _impl->bodies.push_back(std::move(body));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Body* body = collider._body;
  if (body == nullptr) return;
  _impl->Unbuild(*body);
  collider._body = nullptr;
  // Its ignored pairs go too, so a collider that is enabled again needs a new IgnoreCollision
  // call.
  std::erase_if(_impl->filter.ignored,
                [id = collider.InstanceId()](const IdPair& p) { return p.first == id || p.second == id; });
  auto& bodies = _impl->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(), [body](const auto& b) { return b.get() == body; });
  if (it != bodies.end()) {
    // Swapping with the last entry avoids shifting the rest; the order of bodies is not kept.
    // pop_back frees the Body.
    std::swap(*it, bodies.back());
    bodies.pop_back();
  }
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
  if (collider._body != nullptr) _impl->Rebuild(*collider._body);
}

void PhysicsWorld::RefreshObject(GameObject& object) {
  // Goes through every collider because a change to the Rigidbody can alter the kind of whichever
  // one it drives.
  for (Collider* collider : object.GetComponents<Collider>()) RefreshCollider(*collider);
}

// --- queries ---------------------------------------------------------------------------------

namespace {

// A ray cut to the filter's distance, with the callback it is traced into.
template <class Callback>
struct RayTest {
  RayTest(const Ray& ray, const QueryFilter& filter)
      : length(std::min(filter.maxDistance, kMaxQueryDistance)),
        from(ToBt(ray.origin)),
        to(ToBt(ray.GetPoint(length))),
        result(from, to, filter) {}
  // Must stay declared before from, to and result: members are initialised in this order, and each
  // uses the ones before it. An infinite maxDistance becomes 10000.
  float length;
  btVector3 from, to;
  Filtered<Callback> result;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, const QueryFilter& filter) {
  _impl->SyncOncePerFrame();
  RayTest<btCollisionWorld::ClosestRayResultCallback> test(ray, filter);
  _impl->world.rayTest(test.from, test.to, test.result);
  const auto& r = test.result;
  if (!r.hasHit()) return std::nullopt;
  return MakeHit(r.m_collisionObject, r.m_closestHitFraction, test.length, r.m_hitPointWorld, r.m_hitNormalWorld);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, const QueryFilter& filter) {
  _impl->SyncOncePerFrame();
  RayTest<btCollisionWorld::AllHitsRayResultCallback> test(ray, filter);
  _impl->world.rayTest(test.from, test.to, test.result);
  const auto& r = test.result;
  std::vector<RaycastHit> hits;
  // Bullet fills these arrays in parallel, one index per hit and in no set order, hence the sort
  // below.
  for (int i = 0; i < r.m_collisionObjects.size(); ++i)
    hits.push_back(MakeHit(r.m_collisionObjects[i], r.m_hitFractions[i], test.length, r.m_hitPointWorld[i],
                           r.m_hitNormalWorld[i]));
  SortAndDedupe(hits);
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, const QueryFilter& filter) {
  auto hits = SphereCastAll(ray, radius, filter);
  if (hits.empty()) return std::nullopt;
  // The list is sorted by distance, so the front is the nearest hit.
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Ray& ray, float radius, const QueryFilter& filter) {
  _impl->SyncOncePerFrame();
  const float length = std::min(filter.maxDistance, kMaxQueryDistance);
  // A zero or negative radius becomes a tiny sphere instead of an invalid shape.
  btSphereShape sphere(std::max(radius, 1e-4f));
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.GetPoint(length)));
  AllConvexHits result(filter);
  _impl->world.convexSweepTest(&sphere, from, to, result);
  std::vector<RaycastHit> hits;
  // The distance is how far the sphere's centre travelled before touching, not how far away the
  // contact point is.
  for (const auto& h : result.hits) hits.push_back(MakeHit(h.object, h.fraction, length, h.point, h.normal));
  SortAndDedupe(hits);
  return hits;
}

// --- debug drawing ---------------------------------------------------------------------------

void PhysicsWorld::SetDebugDrawEnabled(bool enabled) {
  _impl->debugDraw = enabled;
  // Old lines go whether drawing is turned on or off; when on, the next step fills the list again.
  _impl->debugLines.Lines().clear();
}

bool PhysicsWorld::IsDebugDrawEnabled() const { return _impl->debugDraw; }

// Refers to the live list, which each step with drawing on empties and refills.
const std::vector<PhysicsDebugLine>& PhysicsWorld::DebugLines() const { return _impl->debugLines.Lines(); }

// --- small pieces of the public types ----------------------------------------------------------

GameObject& RaycastHit::GetGameObject() const { return collider->GetGameObject(); }
Rigidbody* RaycastHit::GetRigidbody() const { return collider->AttachedRigidbody(); }

}  // namespace engine
