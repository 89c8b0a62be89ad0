#pragma once
// game/room/ShelfController.h — hands out the shelf's places for kept items, first free one in
// editor order.
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Scripts {

class ShelfController : public TarvoUtils::SingletonBehaviour<ShelfController> {
 public:
  // Moves an item to the first free shelf place; false (the item stays) when the shelf is full.
  bool PlaceItem(engine::Transform& item);

  void ReadFields(engine::FieldReader& fields) override { fields.RefList("itemLocationList", _itemLocationList); }

 protected:
  void OnAwake() override { _itemLocationStatuslist.assign(_itemLocationList.size(), false); }

 private:
  std::vector<engine::Ref<engine::GameObject>> _itemLocationList;
  std::vector<bool> _itemLocationStatuslist;  // true: taken
};

}  // namespace Game::Scripts
