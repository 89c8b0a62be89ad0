#pragma once
// game/screens/DragTutorial.h — the hand traces a drag path, one pass a second, until the player
// starts a drag.
//
// JSON: { "type": "DragTutorial", "handImage": "@hand", "text": "@label",
//         "pathTransforms": ["@p0", "@p1", ...] }
#include <vector>

#include "engine/core/Object.h"
#include "game/screens/TutorialBase.h"

namespace Game::Scripts {

class DragTutorial : public TutorialBase {
 public:
  void Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) override;
  void ReadFields(engine::FieldReader& fields) override;

 private:
  std::vector<engine::Ref<engine::GameObject>> _pathTransforms;
};

}  // namespace Game::Scripts
