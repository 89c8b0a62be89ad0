#pragma once
// game/room/LevelEvents.h — the level's run as the room and the in-game screen hear it.
//
// The runner level (its player and its level component) lives above the room and the screens,
// which must not know it. So the notifications they need pass through here: the runner raises
// RunnerEnded when its player reaches the end of the path and LevelCompleted(isSuccess) when the
// level completes (its own RunnerPlayerBehaviour::RunnerEnded and BwLevelBehaviour::LevelCompleted
// are these same events), and the level that is currently played answers LevelCompleteRequested
// by completing itself with LevelComplete(isSuccess, delay).
//
// Each event has one raiser, named below as a friend: only a forward declaration, so the room
// still includes nothing of the runner, and everyone else can only connect.
#include "engine/core/Signal.h"

namespace Game::Scripts {

class BwLevelBehaviour;
class LevelEndButton;
class RunnerPlayerBehaviour;

class LevelEvents {
 public:
  static engine::Sink<> RunnerEnded();
  static engine::Sink<bool> LevelCompleted();                 // (isSuccess)
  static engine::Sink<bool, float> LevelCompleteRequested();  // (isSuccess, delay in seconds)

 private:
  friend class RunnerPlayerBehaviour;  // raises RunnerEnded
  friend class BwLevelBehaviour;       // raises LevelCompleted
  friend class LevelEndButton;         // raises LevelCompleteRequested

  static void RaiseRunnerEnded();
  static void RaiseLevelCompleted(bool isSuccess);
  static void RaiseLevelCompleteRequested(bool isSuccess, float delay);
};

}  // namespace Game::Scripts
