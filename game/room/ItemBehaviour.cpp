#include "game/room/ItemBehaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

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

void ItemBehaviour::GoBox() {
  engine::GameObject* box = _box.Get();
  if (box == nullptr) return;
  engine::tweens::Move(GetTransform(), box->GetTransform().Position(), GoBoxDuration);
}

}  // namespace Game::Scripts
