#include "game/room/ShelfController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Scripts {

bool ShelfController::PlaceItem(engine::Transform& item) {
  _itemLocationStatuslist.resize(_itemLocationList.size(), false);
  for (std::size_t i = 0; i < _itemLocationList.size(); ++i) {
    engine::GameObject* place = _itemLocationList[i].Get();
    if (_itemLocationStatuslist[i] || place == nullptr) continue;
    _itemLocationStatuslist[i] = true;
    item.GetGameObject().SetParent(place);
    item.SetPosition(place->GetTransform().Position());
    return true;
  }
  return false;
}

}  // namespace Game::Scripts
