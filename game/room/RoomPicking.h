#pragma once
// game/room/RoomPicking.h — what a tap or a cutting drag touches in the room: a physics ray cast
// from the main camera, resolved to the box or item component the hit collider belongs to.
//
// A collider may sit on the component's own object or on a part below it (a box's body, an
// item's model), so the search walks up from the hit object. An item still inside its box is
// part of the box, never a shelf item.
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"

namespace Game::Scripts {

class ItemBehaviour;

namespace RoomPicking {

// The object whose collider the ray hits first; nullptr when it hits nothing.
engine::GameObject* Raycast(const engine::Ray& ray);
// Makes the object's first collider solid (not a trigger), so taps and the physics meet it.
void SetSolid(engine::GameObject& object);
bool IsInsideABox(const ItemBehaviour& item);

template <class T>
T* Find(engine::GameObject& hit) {
  for (engine::GameObject* object = &hit; object != nullptr; object = object->Parent())
    if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace RoomPicking
}  // namespace Game::Scripts
