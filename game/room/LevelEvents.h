#pragma once
// game/room/LevelEvents.h — the level's run as the room and the in-game screen hear it.
//
// The runner level (its player and its level component) lives above the room and the screens,
// which must not know it. So the notifications they need pass through here: the runner raises
// RunnerEnded when its player reaches the end of the path and LevelCompleted(isSuccess) when the
// level completes (its own RunnerPlayerBehaviour::RunnerEnded and BwLevelBehaviour::LevelCompleted
// are these same events), and the level that is currently played answers LevelCompleteRequested
// by completing itself with LevelComplete(isSuccess, delay).
#include "engine/core/Event.h"

namespace Game::Scripts {

struct LevelEvents {
  static engine::Event<>& RunnerEnded();
  static engine::Event<bool>& LevelCompleted();                 // (isSuccess)
  static engine::Event<bool, float>& LevelCompleteRequested();  // (isSuccess, delay in seconds)
};

}  // namespace Game::Scripts
