/*
 * Steps through the hints as a small state machine, polled each frame and moved on by the state of
 * the hand. The step advances when a hint is started, not when it ends, and an active hint holds
 * the sequence until the controller reports none. Completing the level jumps straight to the last
 * step.
 */
#include "game/screens/RoomTutorials.h"

#include "engine/core/Runtime.h"
#include "game/room/HandController.h"
#include "game/room/LevelEvents.h"
#include "game/screens/TutorialController.h"

namespace Game::Scripts {

HandController* RoomTutorials::Hand() {
  // Searches on first use, and again if the hand found before has been destroyed.
  if (_hand.Get() == nullptr) _hand = engine::Runtime::Current().FindObjectOfType<HandController>();
  return _hand.Get();
}

void RoomTutorials::OnEnable() {
  _levelCompleted = engine::Connect(LevelEvents::LevelCompleted(), [this](bool) { _next = Step::Done; });
}

void RoomTutorials::Update() {
  if (_next == Step::Done) return;
  HandController* hand = Hand();
  TutorialController* tutorials = engine::Runtime::Current().FindObjectOfType<TutorialController>(true);
  if (hand == nullptr || tutorials == nullptr || !hand->IsActive()) return;
  const bool looking = hand->IsRotate() && hand->HearsTaps();
  if (tutorials->ActiveTutorial() != nullptr) {
    // Stopping takes effect in a later frame, so the hint is still active on the next Update;
    // clearing the flag keeps it from being stopped twice. During the look hint the next step is
    // already Tap and is skipped to Cut; during the tap hint it is Cut already.
    if (_showingLookingHint && !looking) {
      // The player has tapped a box already, so the tap hint has nothing left to teach.
      tutorials->StopActiveTutorial();
      _showingLookingHint = false;
      if (_next == Step::Tap) _next = Step::Cut;
    }
    return;
  }
  _showingLookingHint = false;
  switch (_next) {
    case Step::Look:
      if (!looking) return;
      tutorials->Play(TutorialType::Drag, {}, LookText);
      _showingLookingHint = true;
      _next = Step::Tap;
      break;
    case Step::Tap:
      if (!looking) return;
      tutorials->Play(TutorialType::Tap, {}, TapText);
      _showingLookingHint = true;
      _next = Step::Cut;
      break;
    case Step::Cut:
      // Reached only after the look hint has been started, so a player who cuts before that gets
      // no cut hint yet.
      if (!hand->IsCut()) return;
      tutorials->Play(TutorialType::Hold, {}, CutText);
      _next = Step::Done;
      break;
    case Step::Done: break;
  }
}

}  // namespace Game::Scripts
