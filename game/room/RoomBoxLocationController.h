#pragma once
// game/room/RoomBoxLocationController.h — hands out the room's box places, first free one in
// editor order, and remembers which are taken and which boxes stand in the room.
//
// A place is never freed again within a level: a box the hand takes keeps its place to return to.
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/LocationBehaviour.h"

namespace engine {
class Transform;
}

namespace Game::Scripts {

class RoomBoxLocationController : public TarvoUtils::SingletonBehaviour<RoomBoxLocationController> {
 public:
  static constexpr float ScaleDuration = 1.0f;
  static constexpr float MoveDuration = 2.0f;
  static constexpr float SettleDelay = 2.0f;
  static constexpr float SettleDuration = 5.0f;

  // Sets a box down in the first free place; false (the box stays where it is) when none is free.
  bool PlaceItem(engine::Transform& item);
  // Records a box as standing in the room again; a box already recorded is not added twice.
  void AddItem(engine::Transform& item);
  // Records that a box left the room; the others get a few seconds of physics to settle.
  void RemoveBox(engine::Transform& item);
  int GetBoxCapacity() const { return static_cast<int>(_boxLocations.size()); }
  int GetFreeLocationCount() const;
  bool AllLocationIsFree() const;
  int PlacedCount() const;

  void ReadFields(engine::FieldReader& fields) override { fields.RefList("boxLocations", _boxLocations); }

 protected:
  void OnAwake() override;

 private:
  bool IsFreeLocation() { return GetFreeLocation(false) != nullptr; }
  LocationBehaviour* GetFreeLocation(bool isMove);
  engine::Routine PlaceRoutine();
  void SetPlacedPhysics(bool on);

  std::vector<engine::Ref<LocationBehaviour>> _boxLocations;
  std::vector<bool> _boxLocationStatus;  // true: taken
  std::vector<engine::Ref<engine::GameObject>> _placedItems;
};

}  // namespace Game::Scripts
