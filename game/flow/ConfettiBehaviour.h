#pragma once
// game/flow/ConfettiBehaviour.h — particle bursts for a successful level end.
//
// Launch() is static so a level can celebrate without knowing whether, or how many, confetti
// components the scene holds: every enabled one plays its sequence, none means no confetti.
// Launching again while a sequence plays starts it over.
//
// JSON: { "type": "ConfettiBehaviour", "batches": [ConfettiBatch, ...], "delayAfterSequence": 0.5 }
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/flow/ConfettiBatch.h"

namespace Game::Scripts {

class ConfettiBehaviour : public engine::Component {
 public:
  static engine::Sink<> LaunchBegin();
  static engine::Sink<> LaunchEnd();  // a sequence is over; nobody in the game listens
  static bool SceneHasConfetti() { return LaunchBegin().HasHandlers(); }
  static void Launch();

  void OnLaunchBegin();
  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LaunchConfettis();

  std::vector<ConfettiBatch> _batches;
  float _delayAfterSequence = 0;
  engine::Connection _launchBegin;
};

}  // namespace Game::Scripts
