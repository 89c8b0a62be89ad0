#pragma once
// game/screens/TutorialController.h — the single entry point of the hints: plays one hint of a
// kind at a time and stops it on request.
//
// A hint counts as active until the scheduler has seen its finish and run its completion, so a
// Play right after StopActiveTutorial in the same frame is refused.
//
// JSON: { "type": "TutorialController", "tutorialTypes": [0, 1, 2],
//         "tutorials": ["@tap", "@drag", "@hold"] }
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/screens/TutorialBase.h"
#include "game/screens/TutorialDictionary.h"
#include "game/screens/TutorialType.h"

namespace Game::Scripts {

class TutorialController : public TarvoUtils::SingletonBehaviour<TutorialController> {
 public:
  void Play(TutorialType type, TutorialBase::OnComplete onComplete = {}, const std::string& text = "",
            float speedMultiplier = 1.0f);
  void StopActiveTutorial();

  TutorialBase* ActiveTutorial() const { return _activeTutorial.Get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override {}

 private:
  void AdoptAuthoredTutorials();

  TutorialDictionary _tutorialDictionary;
  // Authored as parallel lists; references resolve only once the template has been built.
  std::vector<int> _authoredTypes;
  std::vector<engine::Ref<TutorialBase>> _authoredTutorials;
  engine::Ref<TutorialBase> _activeTutorial;
};

}  // namespace Game::Scripts
