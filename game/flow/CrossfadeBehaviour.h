#pragma once
// game/flow/CrossfadeBehaviour.h — the full-screen cover that hides a level change.
//
// The object carries a full-screen Image in the covering colour. BeginTransition fades it in and
// calls back once the screen is covered; EndTransition fades it out and hides the object. Either
// call first completes a fade in progress, so overlapping calls never leave two fades fighting.
// The fade out lasts CrossfadeOut scaled by the cover's current alpha: a half-covered screen clears
// in half the time. Fades run on unscaled time, so a paused game still changes levels.
//
// One cover serves the whole application: a second one (from a later scene) removes itself.
//
// JSON: { "type": "CrossfadeBehaviour", "crossfadeIn": 0.35, "crossfadeOut": 0.35 }
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace Game::Scripts {

class CrossfadeBehaviour : public engine::Component {
 public:
  // The live cover; the first use looks it up in the scene, inactive objects included.
  static CrossfadeBehaviour* Instance();

  float CrossfadeIn = 0.35f;   // seconds from clear to covered
  float CrossfadeOut = 0.35f;  // seconds from fully covered to clear

  void BeginTransition(std::function<void()> transitionActiveCallback);
  void EndTransition(std::function<void()> transitionCompleteCallback);
  // The cover image, looked up on first use; nullptr (with an error logged) when the object has none.
  engine::Image* Image();

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<CrossfadeBehaviour>& Stored();
  void CompleteRunningFade();

  engine::Ref<engine::Image> _image;
  bool _imageLookedUp = false;
  glm::vec4 _openColor{0, 0, 0, 1};
  glm::vec4 _closeColor{0, 0, 0, 0};
  bool _triggered = false;
  engine::TweenHandle _fade;
};

}  // namespace Game::Scripts
