#pragma once
// game/room/HandController.h — the hands that fetch and open boxes. The inventory asks it for the
// box in the hands.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/room/BoxBehaviour.h"

namespace Game::Scripts {

class HandController : public engine::Component {
 public:
  BoxBehaviour* SelectedBoxBehaviour() const { return _selectedBoxBehaviour.Get(); }
  void SetSelectedBoxBehaviour(BoxBehaviour* box) { _selectedBoxBehaviour = box; }

 private:
  engine::Ref<BoxBehaviour> _selectedBoxBehaviour;
};

}  // namespace Game::Scripts
