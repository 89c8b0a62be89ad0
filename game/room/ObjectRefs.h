#pragma once
// game/room/ObjectRefs.h — the transform behind an editor reference that may have gone empty.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Game::Scripts {

inline engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.Get();
  return o == nullptr ? nullptr : &o->GetTransform();
}

}  // namespace Game::Scripts
