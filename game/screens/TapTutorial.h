#pragma once
// game/screens/TapTutorial.h — the hand pulses as if tapping, until the player presses.
//
// JSON: { "type": "TapTutorial", "handImage": "@hand", "text": "@label" }
#include <glm/glm.hpp>

#include "game/screens/TutorialBase.h"

namespace Game::Scripts {

class TapTutorial : public TutorialBase {
 public:
  void Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) override;

 private:
  glm::vec3 _initialScale{1.0f, 1.0f, 1.0f};
};

}  // namespace Game::Scripts
