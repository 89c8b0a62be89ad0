#include "game/room/ItemBehaviour.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Game::Scripts {

engine::Event<Scripts::Item&>& ItemBehaviour::ItemKept() {
  static engine::Event<Scripts::Item&> event;
  return event;
}

engine::Event<Scripts::Item&>& ItemBehaviour::ItemSold() {
  static engine::Event<Scripts::Item&> event;
  return event;
}

void ItemBehaviour::Initialize(std::shared_ptr<Scripts::Item> item, engine::GameObject* model,
                               std::shared_ptr<Scripts::Item> realItem) {
  _item = std::move(item);
  _model = model;
  _realItem = std::move(realItem);
}

}  // namespace Game::Scripts
