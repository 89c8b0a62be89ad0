/*
 * Shifts a transform sideways by the steering input and eases it back towards the local position
 * recorded in Start.
 */
#include "game/room/FocusPointBehaviour.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Game::Scripts {

void FocusPointBehaviour::Start() { _initialLocalPos = GetTransform().LocalPosition(); }

void FocusPointBehaviour::UpdatePos(float dir) {
  GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(_turnSize * dir, 0, 0));
}

void FocusPointBehaviour::ResetPos() {
  // At 60 frames a second this covers about 10 / 60 = 0.17 of the remaining way; the cap keeps a
  // frame longer than 0.1 s from overshooting.
  const float t = std::min(1.0f, engine::Time::DeltaTime() * ReturnRate);
  const glm::vec3 current = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition(current + (_initialLocalPos - current) * t);
}

}  // namespace Game::Scripts
