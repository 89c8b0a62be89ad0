/*
 * Runs the normal level start, then schedules its own success.
 */
#include "game/flow/TimedLevelBehaviour.h"

#include "engine/core/FieldReader.h"

namespace Game::Scripts {

void TimedLevelBehaviour::ReadFields(engine::FieldReader& fields) {
  LevelBehaviour::ReadFields(fields);
  fields.Field("completeDelay", _completeDelay);
}

void TimedLevelBehaviour::Initialize(std::function<void()> onInitialized) {
  // The base goes first because its callback lets InGameController subscribe before the end is
  // scheduled.
  LevelBehaviour::Initialize(std::move(onInitialized));
  Complete(true, _completeDelay);
}

}  // namespace Game::Scripts
