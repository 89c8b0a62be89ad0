#pragma once
// game/runner/BwLevelBehaviour.h — the level object of a runner level: a run along the path that
// ends in the unboxing room.
//
// Initialization switches input on. The level completes once: from the end of the run (nothing
// bought, 1 s) or from the end-level button (3 s). Completing stops every running tween in the game,
// completing each so its callbacks run and nothing is left half-way, switches input off, raises
// LevelCompleted and hands over to the base completion (confetti, then Completed after the delay).
//
// The room and the screens sit below the runner and cannot name it: they hear LevelCompleted as
// LevelEvents::LevelCompleted (the same event), and the end-level button asks for completion
// through LevelEvents::LevelCompleteRequested, which the level answers while it is enabled.
//
// JSON: { "type": "BwLevelBehaviour", "skybox": { ... } }
#include "engine/core/Signal.h"
#include "game/flow/LevelBehaviour.h"

namespace Game::Scripts {

class BwLevelBehaviour : public LevelBehaviour {
 public:
  static engine::Sink<bool> LevelCompleted();  // (isSuccess), once per level; LevelEvents::LevelCompleted

  void Initialize(std::function<void()> onInitialized) override;
  void LevelComplete(bool isSuccess, float delay);
  bool IsCompleted() const { return _isCompleted; }

 protected:
  void OnEnable() override;
  void OnDisable() override { _completeRequested.Reset(); }

 private:
  bool _isCompleted = false;
  engine::Connection _completeRequested;
};

}  // namespace Game::Scripts
