#pragma once
// game/flow/TimedLevelBehaviour.h — a level that needs no play: it completes successfully a fixed
// time after it starts. Stands in for levels whose gameplay is not authored yet, and keeps the
// level cycle runnable in headless runs.
//
// JSON: { "type": "TimedLevelBehaviour", "completeDelay": 3, "skybox": { ... } }
#include "game/flow/LevelBehaviour.h"

namespace Game::Scripts {

class TimedLevelBehaviour : public LevelBehaviour {
 public:
  void Initialize(std::function<void()> onInitialized) override;
  void ReadFields(engine::FieldReader& fields) override;

  float CompleteDelay() const { return _completeDelay; }

 private:
  float _completeDelay = 3.0f;  // real seconds from the start to Completed(true)
};

}  // namespace Game::Scripts
