#pragma once
// game/screens/HoldTutorial.h — the hand presses and holds while a ring grows under it, until the
// player presses.
//
// JSON: { "type": "HoldTutorial", "handImage": "@hand", "text": "@label", "holdPoint": "@ring" }
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/screens/TutorialBase.h"

namespace Game::Scripts {

class HoldTutorial : public TutorialBase {
 public:
  void Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) override;
  void ReadFields(engine::FieldReader& fields) override;

 private:
  engine::Ref<engine::RectTransform> holdPoint;
  glm::vec3 _initialScale{1.0f, 1.0f, 1.0f};
};

}  // namespace Game::Scripts
