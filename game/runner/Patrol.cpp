/*
 * Slides an object between its starting local position and a target point with one endless tween.
 */
#include "game/runner/Patrol.h"

#include "engine/core/FieldReader.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts {

void Patrol::ReadFields(engine::FieldReader& fields) {
  fields.Field("targetPoint", TargetPoint);
  fields.Field("duration", Duration);
}

void Patrol::Start() {
  // Each loop is one way, so a duration of 1.5 takes 3 s for the round trip.
  engine::tweens::LocalMove(GetTransform(), TargetPoint, Duration)
      ->SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void Patrol::OnDisable() { engine::tweens::Kill(&GetTransform()); }

}  // namespace Game::Scripts
