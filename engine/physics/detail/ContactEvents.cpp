#include "engine/physics/detail/ContactEvents.h"

#include <algorithm>
#include <tuple>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {
namespace {

// Bullet keeps contact points a little apart from the surfaces; resting contacts hover around
// zero distance. Points within this count as touching, so a box at rest does not flicker.
constexpr float kTouchDistance = 0.01f;

const Body& BodyOf(const btCollisionObject* object) { return *static_cast<const Body*>(object->getUserPointer()); }

// Every enabled component of self's object that implements Handler, while both sides live.
template <class Handler, class Call>
void ForEachHandler(const Ref<Collider>& self, const Ref<Collider>& other, Call call) {
  Collider* c = self.Get();
  if (c == nullptr) return;
  GameObject& object = c->GetGameObject();
  const Ref<GameObject> alive(&object);
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (!alive || !other) return;
    Component& component = object.ComponentAt(i);
    if (!component.IsActiveAndEnabled() || component.IsDestroyPending()) continue;
    if (auto* handler = dynamic_cast<Handler*>(&component)) call(*handler, *other.Get());
  }
}

template <class Handler, void (Handler::*Method)(Collider&)>
void DeliverTrigger(const Ref<Collider>& a, const Ref<Collider>& b) {
  ForEachHandler<Handler>(a, b, [](Handler& h, Collider& other) { (h.*Method)(other); });
  ForEachHandler<Handler>(b, a, [](Handler& h, Collider& other) { (h.*Method)(other); });
}

template <class Handler, void (Handler::*Method)(const Collision&)>
void DeliverCollision(const Ref<Collider>& a, const Ref<Collider>& b, const glm::vec3& point,
                      const glm::vec3& normalOnB, const glm::vec3& velocityOfBFromA) {
  // Each side is told about the other, with the normal pointing towards itself.
  ForEachHandler<Handler>(a, b, [&](Handler& h, Collider& other) {
    (h.*Method)(Collision{&other, velocityOfBFromA, point, normalOnB});
  });
  ForEachHandler<Handler>(b, a, [&](Handler& h, Collider& other) {
    (h.*Method)(Collision{&other, -velocityOfBFromA, point, -normalOnB});
  });
}

}  // namespace

bool ContactEvents::Pair::operator<(const Pair& other) const {
  return std::tie(idA, idB, trigger) < std::tie(other.idA, other.idB, other.trigger);
}

void ContactEvents::Collect(btDispatcher& dispatcher, std::vector<Pair>& out) const {
  out.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int deepest = -1;
    for (int p = 0; p < m->getNumContacts(); ++p)
      if (m->getContactPoint(p).getDistance() <= kTouchDistance &&
          (deepest < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()))
        deepest = p;
    if (deepest < 0) continue;
    const Body& a = BodyOf(m->getBody0());
    const Body& b = BodyOf(m->getBody1());
    const btManifoldPoint& point = m->getContactPoint(deepest);
    Pair pair{a.collider->InstanceId(),
              b.collider->InstanceId(),
              a.trigger || b.trigger,
              a.collider,
              b.collider,
              ToGlm(point.getPositionWorldOnB()),
              ToGlm(point.m_normalWorldOnB),
              b.velocityBeforeStep - a.velocityBeforeStep};
    if (pair.idA > pair.idB) {
      std::swap(pair.idA, pair.idB);
      std::swap(pair.a, pair.b);
      pair.normalOnB = -pair.normalOnB;
      pair.velocityOfBFromA = -pair.velocityOfBFromA;
    }
    out.push_back(std::move(pair));
  }
  std::sort(out.begin(), out.end());
  // Compound shapes can give one pair several manifolds.
  out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }), out.end());
}

void ContactEvents::Deliver(const Pair& pair, Kind kind) {
  if (pair.trigger) {
    switch (kind) {
      case Kind::Enter:
        DeliverTrigger<ITriggerEnterHandler, &ITriggerEnterHandler::OnTriggerEnter>(pair.a, pair.b);
        break;
      case Kind::Stay: DeliverTrigger<ITriggerStayHandler, &ITriggerStayHandler::OnTriggerStay>(pair.a, pair.b); break;
      case Kind::Exit: DeliverTrigger<ITriggerExitHandler, &ITriggerExitHandler::OnTriggerExit>(pair.a, pair.b); break;
    }
    return;
  }
  if (kind == Kind::Enter)
    DeliverCollision<ICollisionEnterHandler, &ICollisionEnterHandler::OnCollisionEnter>(
        pair.a, pair.b, pair.point, pair.normalOnB, pair.velocityOfBFromA);
  else if (kind == Kind::Exit)
    DeliverCollision<ICollisionExitHandler, &ICollisionExitHandler::OnCollisionExit>(
        pair.a, pair.b, glm::vec3(0.0f), glm::vec3(0.0f), pair.velocityOfBFromA);
}

void ContactEvents::Update(btDispatcher& dispatcher) {
  Collect(dispatcher, _scratch);
  std::swap(_pairs, _scratch);
  // _scratch now holds the previous step's pairs; both lists are sorted, so one merge finds
  // what began, what goes on and what ended. Deliveries may change the world, so they work on
  // this snapshot only.
  const std::vector<Pair> previous = std::move(_scratch);
  const std::vector<Pair>& current = _pairs;
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
      const Pair& gone = previous[i++];
      // A side that was disabled or destroyed leaves without a word.
      if (gone.a && gone.b && gone.a->IsInWorld() && gone.b->IsInWorld()) Deliver(gone, Kind::Exit);
    } else if (i == previous.size() || current[j] < previous[i]) {
      Deliver(current[j++], Kind::Enter);
    } else {
      Deliver(current[j++], Kind::Stay);
      ++i;
    }
  }
  _scratch.clear();
}

}  // namespace engine::detail
