#pragma once
// game/room/ItemBehaviour.h — the item component on every item holder the catalogue builds.
//
// It carries two records: the view item (what the box presents; the mystery entry for a mystery
// box) and the real item (what is actually inside). ItemKept and ItemSold announce a finished
// decision with the real item.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/room/Item.h"

namespace engine {
class GameObject;
}

namespace Game::Scripts {

class ItemBehaviour : public engine::Component {
 public:
  static constexpr float GoBoxDuration = 0.5f;

  static engine::Event<Scripts::Item&>& ItemKept();
  static engine::Event<Scripts::Item&>& ItemSold();

  void Initialize(std::shared_ptr<Scripts::Item> item, engine::GameObject* model, std::shared_ptr<Scripts::Item> realItem);

  Scripts::Item* ViewItem() const { return _item.get(); }
  Scripts::Item* Item() const { return _realItem.get(); }
  engine::GameObject* Model() const { return _model.Get(); }

  // The root of the box this item came in; set once the box stands in its room place.
  engine::GameObject* Box() const { return _box.Get(); }
  void SetBox(engine::GameObject* box) { _box = box; }
  // Takes the item back to its box when the box returns to the room undecided.
  void GoBox();

 private:
  std::shared_ptr<Scripts::Item> _item;
  std::shared_ptr<Scripts::Item> _realItem;
  engine::Ref<engine::GameObject> _model;
  engine::Ref<engine::GameObject> _box;
};

}  // namespace Game::Scripts
