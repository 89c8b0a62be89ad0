#include "game/room/RoomPicking.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/ItemBehaviour.h"

namespace Game::Scripts::RoomPicking {

engine::GameObject* Raycast(const engine::Ray& ray) {
  engine::PhysicsWorld* world = engine::Runtime::Current().FindService<engine::PhysicsWorld>();
  if (world == nullptr) return nullptr;  // no collider has ever been enabled: nothing to hit
  std::optional<engine::RaycastHit> hit = world->Raycast(ray);
  return hit ? &hit->GetGameObject() : nullptr;
}

void SetSolid(engine::GameObject& object) {
  if (auto* collider = object.GetComponentInChildren<engine::Collider>(true)) collider->SetIsTrigger(false);
}

bool IsInsideABox(const ItemBehaviour& item) {
  // A box's root holds the box component on one of its own children; the objects above a shelf
  // item (the level and the scene) never do.
  for (engine::GameObject* above = item.GetGameObject().Parent(); above != nullptr; above = above->Parent())
    for (std::size_t i = 0; i < above->ChildCount(); ++i)
      if (above->Child(i).GetComponent<BoxBehaviour>() != nullptr) return true;
  return false;
}

}  // namespace Game::Scripts::RoomPicking
