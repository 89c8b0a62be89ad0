/*
 * Turns the object toward its target with a new short tween each frame, as long as the flag is set
 * and the target exists.
 */
#include "game/runner/LookAtBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts {

void LookAtBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Ref("lookAtTarget", _lookAtTarget);
  fields.Field("isLookat", _isLookat);
}

void LookAtBehaviour::SetLookAtTarget(engine::GameObject* target) { _lookAtTarget = target; }

void LookAtBehaviour::Update() {
  engine::GameObject* target = _lookAtTarget.Get();
  if (!_isLookat || target == nullptr) return;
  engine::tweens::LookAtY(GetTransform(), target->GetTransform().Position(), engine::Time::DeltaTime());
}

void LookAtBehaviour::OnDisable() {
  // The flag stays false after enabling again; turning resumes only once PauseLookat(false) is
  // called.
  _isLookat = false;
  engine::tweens::Kill(&GetTransform());
}

}  // namespace Game::Scripts
