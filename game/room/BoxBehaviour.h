#pragma once
// game/room/BoxBehaviour.h — the box component, below a box's root object.
//
// The catalogue hands every box it builds its entry; the box's look and motion build on that.
#include <optional>

#include "engine/core/Component.h"
#include "game/room/ItemSO.h"

namespace Game::Scripts {

class BoxBehaviour : public engine::Component {
 public:
  void Initialize(const ItemSO& itemSo) { _itemSo = itemSo; }
  // The entry this box was built from; nullptr before Initialize.
  const ItemSO* GetItemSO() const { return _itemSo ? &*_itemSo : nullptr; }

 private:
  std::optional<ItemSO> _itemSo;
};

}  // namespace Game::Scripts
