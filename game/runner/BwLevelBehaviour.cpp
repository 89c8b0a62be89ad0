#include "game/runner/BwLevelBehaviour.h"

#include "engine/tween/Tweens.h"
#include "game/room/InputController.h"

namespace Game::Scripts {

engine::Event<bool>& BwLevelBehaviour::LevelCompleted() {
  static engine::Event<bool> event;
  return event;
}

void BwLevelBehaviour::Initialize(std::function<void()> onInitialized) {
  LevelBehaviour::Initialize(std::move(onInitialized));
  if (InputController* input = InputController::Instance()) input->Toggle(true);
}

void BwLevelBehaviour::LevelComplete(bool isSuccess, float delay) {
  if (_isCompleted) return;
  engine::tweens::KillAll(true);
  _isCompleted = true;
  if (InputController* input = InputController::Instance()) input->Toggle(false);
  LevelCompleted().Raise(isSuccess);
  Complete(isSuccess, delay);
}

}  // namespace Game::Scripts
