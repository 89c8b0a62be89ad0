#pragma once
// game/runner/LookAtBehaviour.h — keeps an authored object turned toward a target, about the
// vertical axis only (a signpost, a guard, the run's camera toward its leaning focus point).
//
// Each frame a look-at tween lasting that frame turns it, so the motion stays as smooth as the
// frame rate. Pausing stops the turning; disabling stops it and every tween on its transform.
//
// JSON: { "type": "LookAtBehaviour", "lookAtTarget": "@target", "isLookat": true }
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Scripts {

class LookAtBehaviour : public engine::Component {
 public:
  void PauseLookat(bool isPause) { _isLookat = !isPause; }
  bool IsLookat() const { return _isLookat; }
  void SetLookAtTarget(engine::GameObject* target);

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::GameObject> _lookAtTarget;
  bool _isLookat = true;
};

}  // namespace Game::Scripts
