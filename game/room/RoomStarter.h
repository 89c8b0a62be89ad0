#pragma once
// game/room/RoomStarter.h — starts the room straight away, without a run before it: for scenes
// that play the unboxing room on its own (trying the room out, screenshots).
//
// On its first frame it gives the inventory the listed boxes when it owns none, has them placed
// and activates the hand: the same handover the runner makes at the end of its path.
//
// JSON: { "type": "RoomStarter", "boxes": [3, 5, -1] }
#include <vector>

#include "engine/core/Component.h"

namespace Game::Scripts {

class RoomStarter : public engine::Component {
 public:
  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<int> _boxes;
};

}  // namespace Game::Scripts
