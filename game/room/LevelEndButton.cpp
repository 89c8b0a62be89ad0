/*
 * Turns the ways a level can end into one request on LevelEvents. A click calls EndLevel at once,
 * while a kept or sold item and the end of the run each start a delayed check that calls it only
 * if the inventory has no box left to open.
 */
#include "game/room/LevelEndButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/routines/CoroutineController.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEvents.h"

namespace Game::Scripts {

engine::Button* LevelEndButton::GetButton() {
  if (_button.Get() == nullptr) _button = GetGameObject().GetComponent<engine::Button>();
  return _button.Get();
}

void LevelEndButton::Start() {
  // For the component's whole life, not only while the button shows: the run ends while the
  // button is still hidden.
  _runnerEnded = engine::Connect(LevelEvents::RunnerEnded(), [this] { CheckLevelEndLater(); });
}

void LevelEndButton::OnEnable() {
  _button = GetGameObject().GetComponent<engine::Button>();
  if (engine::Button* button = GetButton()) {
    button->SetInteractable(true);
    _click = ClickSubscription(*button, [this] { EndLevel(); });
  }
  _subscriptions.push_back(engine::Connect(ItemBehaviour::ItemKept(), [this](Item& item) { OnBoxInteract(item); }));
  _subscriptions.push_back(engine::Connect(ItemBehaviour::ItemSold(), [this](Item& item) { OnBoxInteract(item); }));
}

void LevelEndButton::OnDisable() {
  // The run-end connection made in Start is not in this list, so it outlives disabling.
  _subscriptions.clear();
  _click.Reset();
}

void LevelEndButton::OnBoxInteract(Item& /*item*/) { CheckLevelEndLater(); }

void LevelEndButton::CheckLevelEndLater() {
  // The component may be destroyed during the delay, so the callback goes through this reference
  // and gives up when it is empty.
  engine::Ref<LevelEndButton> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(CheckDelay, [self] {
    LevelEndButton* button = self.Get();
    if (button == nullptr) return;
    const InventoryController* inventory = InventoryController::Instance();
    if (inventory != nullptr && !inventory->HasBoxToOpen()) button->EndLevel();
  });
}

void LevelEndButton::EndLevel() {
  // Disabled before the request goes out, so the button takes no further clicks.
  if (engine::Button* button = GetButton()) button->SetInteractable(false);
  LevelEvents::RaiseLevelCompleteRequested(true, CompleteDelay);
}

}  // namespace Game::Scripts
