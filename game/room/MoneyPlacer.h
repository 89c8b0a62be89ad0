#pragma once
// game/room/MoneyPlacer.h — on the parent of a group of runner collectables: puts every one of
// them on the runner's path on request.
//
// JSON: { "type": "MoneyPlacer" }
#include "engine/core/Component.h"

namespace Game::Scripts {

class MoneyPlacer : public engine::Component {
 public:
  // Every collectable below this object (inactive ones included), in hierarchy order.
  void PlaceMoneys();
};

}  // namespace Game::Scripts
