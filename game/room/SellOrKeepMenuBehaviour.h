#pragma once
// game/room/SellOrKeepMenuBehaviour.h — the sell-or-keep menu: shows the item's condition, worth
// and sender, offers SELL, KEEP and EXIT, and broadcasts the decision with the item decided on.
// The inventory, the hand, the boxes and the item itself act on it.
//
// The panel is the component's first child, inactive until the hand opens the menu. While the
// menu is up the level-end button cannot be pressed; a decision closes it and re-enables the
// button; a completed level closes it too.
//
// Design decision: one decision per selection. A decision forgets the selected item, and a press
// with no item selected sends nothing, so a second press of SELL (or an EXIT pressed while the panel
// is still shrinking away) cannot reach the hand and the inventory a second time.
//
// JSON: { "type": "SellOrKeepMenuBehaviour", "sellButton": "@sell", "keepButton": "@keep",
//         "exitButton": "@exit", "damageText": "@damage", "worthText": "@worth",
//         "senderText": "@sender", "nextLevelButton": "@endLevelButton" (optional; found by its
//         LevelEndButton component when unset) }
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/ClickSubscription.h"
#include "game/room/Item.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts {

class SellOrKeepMenuBehaviour : public TarvoUtils::SingletonBehaviour<SellOrKeepMenuBehaviour> {
 public:
  static constexpr float OpenDuration = 1.0f;
  static constexpr float CloseDuration = 1.0f;

  static engine::Sink<Scripts::Item&> SellButtonClicked();
  static engine::Sink<Scripts::Item&> KeepButtonClicked();
  static engine::Sink<Scripts::Item&> ExitButtonClicked();

  static std::string DamageLine(const Item& item);
  static std::string WorthLine(const Item& item);
  static std::string SenderLine(const Item& item);

  void Open();
  void SelectItem(std::shared_ptr<Item> item);
  void SellButtonClick();
  void KeepButtonOnClick();
  void ExitButtonOnClick();

  Item* SelectedItem() const { return _selectedItem.get(); }
  engine::GameObject* Container() const { return _container.Get(); }
  engine::Button* SellButton() const { return _sellButton.Get(); }
  engine::Button* KeepButton() const { return _keepButton.Get(); }
  engine::Button* ExitButton() const { return _exitButton.Get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Decide(engine::Signal<Scripts::Item&>& decision);
  void Close();
  void ButtonsActivate(bool active);
  void OnLevelComplete(bool isSuccess);
  void SetNextLevelButtonInteractable(bool interactable);

  engine::Ref<engine::Button> _sellButton, _keepButton, _exitButton;
  engine::Ref<engine::Text> _damageText, _worthText, _senderText;
  engine::Ref<engine::Button> _nextLevelButton;
  engine::Ref<engine::GameObject> _container;
  std::shared_ptr<Item> _selectedItem;
  std::vector<engine::Connection> _subscriptions;
  std::vector<ClickSubscription> _clicks;
};

}  // namespace Game::Scripts
