#pragma once
// game/screens/RoomTutorials.h — the room's hints, each shown once per room: "Drag to look
// around" when the hands first look around, "Tap a box" after the first look, and "Swipe down to
// cut" when the knife is first raised over a box. Each ends with the gesture it asks for.
//
// A hint that another part of the level already shows is left alone, so the room never asks
// the tutorial controller for a second one at the same time; once the level has completed no
// new hint starts, so none is left over for the next level's first one. A look or tap hint of
// the room's own goes once the hands stop looking around (a box tapped without a drag first), so
// it never stands over the cutting.
//
// JSON: { "type": "RoomTutorials" } anywhere in the level with the hand.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Game::Scripts {

class HandController;

class RoomTutorials : public engine::Component {
 public:
  static constexpr const char* LookText = "Drag to look around";
  static constexpr const char* TapText = "Tap a box";
  static constexpr const char* CutText = "Swipe down to cut";

 protected:
  void OnEnable() override;
  void OnDisable() override { _levelCompleted.Reset(); }
  void Update() override;

 private:
  enum class Step { Look, Tap, Cut, Done };
  HandController* Hand();

  engine::Ref<HandController> _hand;
  Step _next = Step::Look;
  bool _showingLookingHint = false;
  engine::Connection _levelCompleted;
};

}  // namespace Game::Scripts
