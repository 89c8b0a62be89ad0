/*
 * Runs the start and the single completion of a runner level, switching player input on and off
 * around it. Completion requests arrive through an event connection held only while the component
 * is enabled.
 */
#include "game/runner/BwLevelBehaviour.h"

#include "engine/tween/Tweens.h"
#include "game/room/InputController.h"
#include "game/room/LevelEvents.h"

namespace Game::Scripts {

engine::Sink<bool> BwLevelBehaviour::LevelCompleted() { return LevelEvents::LevelCompleted(); }

void BwLevelBehaviour::OnEnable() {
  _completeRequested = engine::Connect(LevelEvents::LevelCompleteRequested(),
                                       [this](bool isSuccess, float delay) { LevelComplete(isSuccess, delay); });
}

void BwLevelBehaviour::Initialize(std::function<void()> onInitialized) {
  LevelBehaviour::Initialize(std::move(onInitialized));
  if (InputController* input = InputController::Instance()) input->Toggle(true);
}

void BwLevelBehaviour::LevelComplete(bool isSuccess, float delay) {
  if (_isCompleted) return;
  // Tweens are stopped before the event is raised, so those that listeners start survive. The flag
  // is also set by then, which makes a repeated request from a listener return at once.
  engine::tweens::KillAll(true);
  _isCompleted = true;
  if (InputController* input = InputController::Instance()) input->Toggle(false);
  LevelEvents::RaiseLevelCompleted(isSuccess);
  Complete(isSuccess, delay);
}

}  // namespace Game::Scripts
