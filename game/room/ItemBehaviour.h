#pragma once
// game/room/ItemBehaviour.h — the item component on every item holder the catalogue builds.
//
// It carries two records: the view item (what the box presents; the mystery entry for a mystery
// box) and the real item (what is actually inside). ItemKept and ItemSold announce a finished
// decision on a box's item with the real item; the component hears the menu's decisions only
// while the hand holds its box (RegisterEvents), so an item brought back from the shelf is decided
// on by the inventory and the hand alone.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/room/Item.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Game::Scripts {

class ItemBehaviour : public engine::Component {
 public:
  static constexpr float SpinDuration = 5.0f;  // one full turn
  static constexpr float GoBoxModelDuration = 0.75f;
  static constexpr float GoBoxDuration = 1.0f;

  static engine::Sink<Scripts::Item&> ItemKept();
  static engine::Sink<Scripts::Item&> ItemSold();

  void Initialize(std::shared_ptr<Scripts::Item> item, engine::GameObject* model,
                  std::shared_ptr<Scripts::Item> realItem);

  Scripts::Item* ViewItem() const { return _item.get(); }
  Scripts::Item* Item() const { return _realItem.get(); }
  const std::shared_ptr<Scripts::Item>& SharedItem() const { return _realItem; }
  engine::GameObject* Model() const { return _model.Get(); }
  // The model is the holder's first child; a closed box hides it.
  void ShowModel(bool show);

  // The decision on the box in the hands; the argument is not used, the component acts on its own items.
  void Keep(Scripts::Item& item);
  void Sell(Scripts::Item& item);
  // true starts the endless spin about the item's own vertical axis; false stops it where it is.
  void Rotate(bool toggle);
  bool IsRotating() const;
  void RegisterEvents();
  void UnregisterEvents();

  // The root of the box this item came in; set once the box stands in its room place.
  engine::GameObject* Box() const { return _box.Get(); }
  void SetBox(engine::GameObject* box) { _box = box; }
  void SetBox(engine::Transform& box);
  // Takes the item back into its box when the box returns to the room undecided.
  void GoBox();

 protected:
  void OnDisable() override;

 private:
  void Finish(engine::Signal<Scripts::Item&>& decision);

  std::shared_ptr<Scripts::Item> _item;
  std::shared_ptr<Scripts::Item> _realItem;
  engine::Ref<engine::GameObject> _model;
  engine::Ref<engine::GameObject> _box;
  engine::TweenHandle _tween;
  engine::Connection _sellSubscription, _keepSubscription;
};

}  // namespace Game::Scripts
