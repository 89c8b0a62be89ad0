#pragma once
// game/room/RoomBoxLocationController.h — hands out the room's box places, first free one in
// editor order, and remembers which are taken and which boxes stand in the room.
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/LocationBehaviour.h"

namespace engine {
class Transform;
}

namespace Game::Scripts {

class RoomBoxLocationController : public TarvoUtils::SingletonBehaviour<RoomBoxLocationController> {
 public:
  // Sets a box down in the first free place; false (the box stays where it is) when none is free.
  bool PlaceItem(engine::Transform& item);
  int GetBoxCapacity() const { return static_cast<int>(_boxLocations.size()); }
  int GetFreeLocationCount() const;
  bool AllLocationIsFree() const;

  void ReadFields(engine::FieldReader& fields) override { fields.RefList("boxLocations", _boxLocations); }

 protected:
  void OnAwake() override;

 private:
  LocationBehaviour* GetFreeLocation(bool isMove);

  std::vector<engine::Ref<LocationBehaviour>> _boxLocations;
  std::vector<bool> _boxLocationStatus;  // true: taken
  std::vector<engine::Ref<engine::GameObject>> _placedItems;
};

}  // namespace Game::Scripts
