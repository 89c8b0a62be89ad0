#include "game/room/LevelEvents.h"

namespace Game::Scripts {

engine::Event<>& LevelEvents::RunnerEnded() {
  static engine::Event<> event;
  return event;
}

engine::Event<bool>& LevelEvents::LevelCompleted() {
  static engine::Event<bool> event;
  return event;
}

engine::Event<bool, float>& LevelEvents::LevelCompleteRequested() {
  static engine::Event<bool, float> event;
  return event;
}

}  // namespace Game::Scripts
