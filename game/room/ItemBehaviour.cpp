/*
 * Carries a box's item from the moment it is shown to the player's decision. While subscribed, a
 * menu click runs Keep or Sell, and both end in Finish, which announces the real item through one
 * of two signals shared by all instances, stops the spin and unsubscribes. GoBox is the undecided
 * way out and raises neither signal.
 */
#include "game/room/ItemBehaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/room/InventoryController.h"
#include "game/room/SellOrKeepMenuBehaviour.h"

namespace Game::Scripts {

namespace {
engine::Signal<Scripts::Item&> itemKeptSignal;
engine::Signal<Scripts::Item&> itemSoldSignal;
}  // namespace

engine::Sink<Scripts::Item&> ItemBehaviour::ItemKept() { return itemKeptSignal.Sink(); }

engine::Sink<Scripts::Item&> ItemBehaviour::ItemSold() { return itemSoldSignal.Sink(); }

void ItemBehaviour::Initialize(std::shared_ptr<Scripts::Item> item, engine::GameObject* model,
                               std::shared_ptr<Scripts::Item> realItem) {
  _item = std::move(item);
  _model = model;
  _realItem = std::move(realItem);
}

// Acts on the first child rather than on _model, and does nothing when the holder has no children.
void ItemBehaviour::ShowModel(bool show) {
  if (GetGameObject().ChildCount() > 0) GetGameObject().Child(0).SetActive(show);
}

void ItemBehaviour::SetBox(engine::Transform& box) { _box = &box.GetGameObject(); }

void ItemBehaviour::RegisterEvents() {
  // Both handlers capture this, so the connections must not outlive the component; Finish and
  // OnDisable reset them.
  _sellSubscription =
      engine::Connect(SellOrKeepMenuBehaviour::SellButtonClicked(), [this](Scripts::Item& item) { Sell(item); });
  _keepSubscription =
      engine::Connect(SellOrKeepMenuBehaviour::KeepButtonClicked(), [this](Scripts::Item& item) { Keep(item); });
}

void ItemBehaviour::UnregisterEvents() {
  _sellSubscription.Reset();
  _keepSubscription.Reset();
}

void ItemBehaviour::OnDisable() { UnregisterEvents(); }

void ItemBehaviour::Keep(Scripts::Item& /*item*/) { Finish(itemKeptSignal); }

void ItemBehaviour::Sell(Scripts::Item& /*item*/) { Finish(itemSoldSignal); }

void ItemBehaviour::Finish(engine::Signal<Scripts::Item&>& decision) {
  // The mystery box's record names the mystery entry, not the item drawn for it.
  if (_item && _item->IsRandom()) {
    if (InventoryController* inventory = InventoryController::Instance()) inventory->RemoveRandomBoxData();
  }
  // Without a real item nothing is announced, but the spin and the subscriptions still end below.
  if (_realItem) decision.Raise(*_realItem);
  Rotate(false);
  UnregisterEvents();
}

void ItemBehaviour::Rotate(bool toggle) {
  if (!toggle) {
    if (_tween) _tween->Kill();
    _tween.reset();
    return;
  }
  // A second start while spinning would replace the handle and leave the first tween running with
  // nothing here to stop it.
  if (IsRotating()) return;
  // Each loop adds 360 degrees in 5 seconds and ends in the pose it began with, so the restart
  // does not show as a jump.
  _tween = engine::tweens::LocalRotate(GetTransform(), glm::vec3(0, 360, 0), SpinDuration,
                                       engine::tweens::RotateMode::LocalAxisAdd);
  _tween->SetLoops(-1, engine::LoopType::Restart).SetEase(engine::Ease::Flash);
}

bool ItemBehaviour::IsRotating() const { return _tween && _tween->IsActive(); }

void ItemBehaviour::GoBox() {
  engine::log::Info("Item GoBox -----------");
  // Without a remembered box, the current parent stands in for it.
  if (_box.Get() == nullptr) _box = GetGameObject().Parent();
  engine::GameObject* box = _box.Get();
  if (box == nullptr) {
    engine::log::Error("Box null ref");
    return;
  }
  // The spin and any other tween on this transform must end before the moves start, or they would
  // compete with them for the same transform.
  Rotate(false);
  engine::tweens::Kill(&GetTransform());
  GetGameObject().SetParent(box, true);
  if (engine::GameObject* model = _model.Get())
    engine::tweens::LocalMove(model->GetTransform(), glm::vec3(0.0f), GoBoxModelDuration);
  // The box is the parent by now, so local zero is the box's origin; the model settles after 0.75
  // seconds, before the holder arrives after 1.
  engine::tweens::LocalMove(GetTransform(), glm::vec3(0.0f), GoBoxDuration);
}

}  // namespace Game::Scripts
