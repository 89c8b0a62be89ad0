/*
 * Looks up a hint by its kind, starts it and remembers it as the active one until its completion
 * runs. Authored hints arrive as two parallel lists and move into the dictionary on the first
 * Play, when their references can be resolved. Stopping only asks the hint to finish; the
 * completion wrapped in Play is what frees the controller for the next one.
 */
#include "game/screens/TutorialController.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace Game::Scripts {

void TutorialController::ReadFields(engine::FieldReader& fields) {
  fields.Field("tutorialTypes", _authoredTypes);
  fields.RefList("tutorials", _authoredTutorials);
  if (_authoredTypes.size() != _authoredTutorials.size())
    engine::log::Error(
        "TutorialController: tutorialTypes and tutorials differ in length; the extra entries are ignored.");
}

void TutorialController::AdoptAuthoredTutorials() {
  // Pairs are matched by position up to the shorter list: three types with two hints give two
  // entries. Once the lists are cleared, later calls find a count of zero and change nothing.
  const std::size_t count = std::min(_authoredTypes.size(), _authoredTutorials.size());
  for (std::size_t i = 0; i < count; ++i)
    _tutorialDictionary[static_cast<TutorialType>(_authoredTypes[i])] = _authoredTutorials[i];
  _authoredTypes.clear();
  _authoredTutorials.clear();
}

void TutorialController::Play(TutorialType type, TutorialBase::OnComplete onComplete, const std::string& text,
                              float speedMultiplier) {
  if (_activeTutorial.Get() != nullptr) {
    engine::log::Error("There is a tutorial which is currently running!");
    return;
  }
  AdoptAuthoredTutorials();
  const engine::Ref<TutorialBase>* entry = _tutorialDictionary.Find(type);
  // A kind that was never authored and a hint that has been destroyed both end up as null here.
  TutorialBase* tutorial = entry == nullptr ? nullptr : entry->Get();
  if (tutorial == nullptr) {
    engine::log::Error("There is not a tutorial with type: " + ToString(type));
    return;
  }
  _activeTutorial = tutorial;
  engine::Ref<TutorialController> self(this);
  tutorial->Animate(
      [self, onComplete = std::move(onComplete)] {
        // Cleared before the caller's completion runs, so that completion can call Play for the
        // next hint without being refused.
        if (TutorialController* controller = self.Get()) controller->_activeTutorial = nullptr;
        if (onComplete) onComplete();
      },
      text, speedMultiplier);
}

void TutorialController::StopActiveTutorial() {
  if (TutorialBase* active = _activeTutorial.Get()) {
    active->OnFinish();
    return;
  }
  engine::log::Warning("There is not an active tutorial!");
}

}  // namespace Game::Scripts
