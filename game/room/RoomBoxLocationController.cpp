/*
 * Keeps two separate records: a taken flag per place, matched by index, and a list of the boxes
 * now standing in the room. PlaceItem updates both, while AddItem and RemoveBox touch only the
 * list. Removing a box also starts a routine that briefly lets the remaining boxes move under
 * physics.
 */
#include "game/room/RoomBoxLocationController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/room/BoxBehaviour.h"

namespace Game::Scripts {

void RoomBoxLocationController::OnAwake() { _boxLocationStatus.assign(_boxLocations.size(), false); }

// With isMove false this only looks; with true it also marks the place as taken. References that
// have gone empty are passed over.
LocationBehaviour* RoomBoxLocationController::GetFreeLocation(bool isMove) {
  // OnAwake may not have run yet when another component asks first.
  _boxLocationStatus.resize(_boxLocations.size(), false);
  for (std::size_t i = 0; i < _boxLocations.size(); ++i) {
    if (_boxLocationStatus[i] || _boxLocations[i].Get() == nullptr) continue;
    _boxLocationStatus[i] = isMove;
    return _boxLocations[i].Get();
  }
  return nullptr;
}

bool RoomBoxLocationController::PlaceItem(engine::Transform& item) {
  // This test claims nothing, so the next call finds the same place and takes it.
  if (!IsFreeLocation()) return false;
  LocationBehaviour* location = GetFreeLocation(true);
  item.GetGameObject().SetParent(&location->GetGameObject());
  engine::tweens::Scale(item, 1.0f, ScaleDuration);
  engine::tweens::Move(item, location->GetTransform().Position(), MoveDuration);
  AddItem(item);
  if (BoxBehaviour* box = item.GetGameObject().GetComponentInChildren<BoxBehaviour>(true)) {
    box->StartHighLightEffect();
    // The hand's tape cutting runs at the pace of the room's scale.
    const engine::GameObject* parent = GetGameObject().Parent();
    // The scale comes from the object two levels up; with fewer levels above, the box keeps the
    // size it has.
    const engine::GameObject* room = parent != nullptr ? parent->Parent() : nullptr;
    if (room != nullptr) box->SetSize(room->GetTransform().LocalScale().x);
  }
  return true;
}

void RoomBoxLocationController::AddItem(engine::Transform& item) {
  engine::GameObject* box = &item.GetGameObject();
  if (std::find(_placedItems.begin(), _placedItems.end(), box) != _placedItems.end()) return;
  _placedItems.emplace_back(box);
}

void RoomBoxLocationController::RemoveBox(engine::Transform& item) {
  engine::GameObject* box = &item.GetGameObject();
  // References to destroyed boxes are swept out along with the one that left.
  std::erase_if(_placedItems, [box](const auto& placed) { return placed.Get() == box || placed.Get() == nullptr; });
  StartRoutine(PlaceRoutine());
}

// Waits 2 seconds, turns physics on for 5, then freezes the boxes again. The list is read afresh
// at each switch, so a box recorded in between is included.
engine::Routine RoomBoxLocationController::PlaceRoutine() {
  co_yield engine::WaitForSeconds(SettleDelay);
  SetPlacedPhysics(true);
  co_yield engine::WaitForSeconds(SettleDuration);
  SetPlacedPhysics(false);
}

void RoomBoxLocationController::SetPlacedPhysics(bool on) {
  for (const auto& placed : _placedItems) {
    engine::GameObject* object = placed.Get();
    if (object == nullptr) continue;
    if (engine::Rigidbody* body = object->GetComponentInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(!on);
  }
}

// An index past the end of the flags counts as free, since the flags may not be sized yet.
int RoomBoxLocationController::GetFreeLocationCount() const {
  int free = 0;
  for (std::size_t i = 0; i < _boxLocations.size(); ++i)
    free += (i >= _boxLocationStatus.size() || !_boxLocationStatus[i]) ? 1 : 0;
  return free;
}

int RoomBoxLocationController::PlacedCount() const {
  return static_cast<int>(
      std::count_if(_placedItems.begin(), _placedItems.end(), [](const auto& box) { return box.Get() != nullptr; }));
}

// The count of standing boxes comes first because flags are not cleared when a box leaves: with 3
// places, 1 used and its box removed, 2 places are free, yet the room is empty and this returns
// true.
bool RoomBoxLocationController::AllLocationIsFree() const {
  return PlacedCount() == 0 || GetBoxCapacity() == GetFreeLocationCount();
}

}  // namespace Game::Scripts
