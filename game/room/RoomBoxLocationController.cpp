#include "game/room/RoomBoxLocationController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Scripts {

void RoomBoxLocationController::OnAwake() { _boxLocationStatus.assign(_boxLocations.size(), false); }

LocationBehaviour* RoomBoxLocationController::GetFreeLocation(bool isMove) {
  // OnAwake may not have run yet when another component asks first.
  _boxLocationStatus.resize(_boxLocations.size(), false);
  for (std::size_t i = 0; i < _boxLocations.size(); ++i) {
    if (_boxLocationStatus[i]) continue;
    _boxLocationStatus[i] = isMove;
    return _boxLocations[i].Get();
  }
  return nullptr;
}

bool RoomBoxLocationController::PlaceItem(engine::Transform& item) {
  if (GetFreeLocation(false) == nullptr) return false;
  LocationBehaviour* location = GetFreeLocation(true);
  if (location != nullptr) {
    item.GetGameObject().SetParent(&location->GetGameObject());
    item.SetLocalPosition(glm::vec3(0.0f));
    item.SetLocalScale(glm::vec3(1.0f));
  }
  _placedItems.emplace_back(&item.GetGameObject());
  return true;
}

int RoomBoxLocationController::GetFreeLocationCount() const {
  int free = 0;
  for (std::size_t i = 0; i < _boxLocations.size(); ++i)
    free += (i >= _boxLocationStatus.size() || !_boxLocationStatus[i]) ? 1 : 0;
  return free;
}

bool RoomBoxLocationController::AllLocationIsFree() const {
  const bool nonePlaced = std::none_of(_placedItems.begin(), _placedItems.end(), [](const auto& box) { return box.Get() != nullptr; });
  return nonePlaced || GetBoxCapacity() == GetFreeLocationCount();
}

}  // namespace Game::Scripts
