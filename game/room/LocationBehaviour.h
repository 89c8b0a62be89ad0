#pragma once
// game/room/LocationBehaviour.h — one of the room's box places, tagged with a size. Placement
// hands places out in editor order and does not consult the size.
#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "game/room/BoxSize.h"

namespace Game::Scripts {

class LocationBehaviour : public engine::Component {
 public:
  Scripts::BoxSize BoxSize() const { return _boxSize; }
  void SetBoxSize(Scripts::BoxSize size) { _boxSize = size; }

  void ReadFields(engine::FieldReader& fields) override { fields.Field("boxSize", _boxSize); }

 private:
  Scripts::BoxSize _boxSize = Scripts::BoxSize::Small;
};

}  // namespace Game::Scripts
