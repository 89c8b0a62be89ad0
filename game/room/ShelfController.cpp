/*
 * Reserves shelf places for items and sends each item to its place with a chain of tweens. Two
 * lists work in parallel: the authored place references and a taken flag for each index.
 * GetFreeLocation searches both, and serves as a plain test or as a reservation depending on its
 * argument. A place is given back by its world position, not by the item that held it.
 */
#include "game/room/ShelfController.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts {
namespace {

// The engine's approximate vector equality: closer than 1e-5 in every direction at once.
bool ApproximatelyEqual(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace

// With isMove true the found place is marked taken; with false the flag stays clear, so asking
// changes nothing. Places whose object is gone are skipped, so a shelf of only such places counts
// as full.
std::optional<std::size_t> ShelfController::GetFreeLocation(bool isMove) {
  // OnAwake may not have run yet when another component asks first.
  _itemLocationStatuslist.resize(_itemLocationList.size(), false);
  for (std::size_t i = 0; i < _itemLocationList.size(); ++i) {
    if (_itemLocationStatuslist[i] || _itemLocationList[i].Get() == nullptr) continue;
    _itemLocationStatuslist[i] = isMove;
    return i;
  }
  return std::nullopt;
}

engine::GameObject* ShelfController::LevelObject() const {
  if (engine::GameObject* level = _bwLevelBehaviour.Get()) return level;
  return GetGameObject().Parent();
}

bool ShelfController::PlaceItem(engine::Transform& item) {
  if (!IsFreeLocation()) return false;
  item.GetGameObject().SetParent(LevelObject(), true);
  // The dereference relies on the check above. Reserving before the tween starts keeps a second
  // item from choosing the same place during the 0.7 s flight.
  const std::size_t place = *GetFreeLocation(true);
  const glm::vec3 target = _itemLocationList[place]->GetTransform().Position();
  engine::Transform* moved = &item;
  engine::tweens::Move(item, target, MoveDuration)->OnComplete([moved] {
    engine::tweens::Scale(*moved, moved->LocalScale() * PulseScale, PulseDuration)
        ->SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([moved] { engine::tweens::Scale(*moved, ShrinkScale, ShrinkDuration); });
  });
  return true;
}

void ShelfController::ReleaseLocation(glm::vec3 loc) {
  _itemLocationStatuslist.resize(_itemLocationList.size(), false);
  for (std::size_t i = 0; i < _itemLocationList.size(); ++i) {
    const engine::GameObject* place = _itemLocationList[i].Get();
    // loc has to match the place's current position to within 1e-5.
    if (place == nullptr || !ApproximatelyEqual(place->GetTransform().Position(), loc)) continue;
    _itemLocationStatuslist[i] = false;
    return;
  }
  engine::log::Error(
      fmt::format("ShelfController: no shelf place stands at ({}, {}, {}); nothing was freed", loc.x, loc.y, loc.z));
}

}  // namespace Game::Scripts
