#pragma once
// game/flow/LevelBehaviour.h — the base of every level object.
//
// A level is instantiated from its template by InGameController, initialized once, and reports
// its end through the static Completed event after its own delay (real time, so a paused or slowed
// game does not hold the end of a level back). Derived levels decide when to call Complete().
//
// JSON: { "type": "LevelBehaviour", "skybox": { "shader": "Sky", ... } | "Materials/Sky" }
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Material;
}

namespace Game::Scripts {

class LevelBehaviour : public engine::Component {
 public:
  static engine::Sink<> Started();        // at the start of Initialize; nobody in the game listens
  static engine::Sink<bool> Completed();  // (isSuccess) after the end-of-level delay

  // Raises Started, makes the level's sky the scene's sky, then calls onInitialized (may be empty).
  virtual void Initialize(std::function<void()> onInitialized);
  void Dispose() {}
  // Confetti on success, then Completed(isSuccess) after delayTime real seconds.
  void Complete(bool isSuccess, float delayTime);

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  std::shared_ptr<engine::Material> _skybox;  // the level's sky; none keeps the scene's sky
};

}  // namespace Game::Scripts
