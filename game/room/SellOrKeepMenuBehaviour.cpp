/*
 * Runs the menu from selection to decision. SelectItem stores the item and fills the texts, Open
 * grows the panel, and the three buttons all go through Decide, which raises the matching signal
 * and then closes the panel. The selected item doubles as the guard: without one, a press does
 * nothing. The signals are shared by the whole program, so listeners can connect without having
 * the menu at hand.
 */
#include "game/room/SellOrKeepMenuBehaviour.h"

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/room/LevelEndButton.h"
#include "game/room/LevelEvents.h"

namespace Game::Scripts {

namespace {
engine::Signal<Scripts::Item&> sellButtonClickedSignal;
engine::Signal<Scripts::Item&> keepButtonClickedSignal;
engine::Signal<Scripts::Item&> exitButtonClickedSignal;
}  // namespace

engine::Sink<Scripts::Item&> SellOrKeepMenuBehaviour::SellButtonClicked() { return sellButtonClickedSignal.Sink(); }

engine::Sink<Scripts::Item&> SellOrKeepMenuBehaviour::KeepButtonClicked() { return keepButtonClickedSignal.Sink(); }

engine::Sink<Scripts::Item&> SellOrKeepMenuBehaviour::ExitButtonClicked() { return exitButtonClickedSignal.Sink(); }

std::string SellOrKeepMenuBehaviour::DamageLine(const Item& item) {
  return fmt::format("Condition: {}", ToString(item.Damage()));
}

// The shortest form that reads back as the same number, without fixed decimals: 40 and 12.5.
std::string SellOrKeepMenuBehaviour::WorthLine(const Item& item) { return fmt::format("Worth: {}", item.Worth()); }

std::string SellOrKeepMenuBehaviour::SenderLine(const Item& item) {
  return fmt::format("Sender: {}", ToString(item.Sender()));
}

void SellOrKeepMenuBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Ref("sellButton", _sellButton);
  fields.Ref("keepButton", _keepButton);
  fields.Ref("exitButton", _exitButton);
  fields.Ref("damageText", _damageText);
  fields.Ref("worthText", _worthText);
  fields.Ref("senderText", _senderText);
  fields.Ref("nextLevelButton", _nextLevelButton);
}

void SellOrKeepMenuBehaviour::OnAwake() {
  // The panel is a child so that it can be switched off while this component stays active and
  // connected.
  if (GetGameObject().ChildCount() > 0) _container = &GetGameObject().Child(0);
}

void SellOrKeepMenuBehaviour::OnEnable() {
  // Cleared first, so that enabling twice in a row cannot leave a button connected twice.
  _subscriptions.clear();
  _clicks.clear();
  if (engine::Button* sell = _sellButton.Get()) _clicks.emplace_back(*sell, [this] { SellButtonClick(); });
  if (engine::Button* keep = _keepButton.Get()) _clicks.emplace_back(*keep, [this] { KeepButtonOnClick(); });
  if (engine::Button* exit = _exitButton.Get()) _clicks.emplace_back(*exit, [this] { ExitButtonOnClick(); });
  _subscriptions.push_back(
      engine::Connect(LevelEvents::LevelCompleted(), [this](bool isSuccess) { OnLevelComplete(isSuccess); }));
}

void SellOrKeepMenuBehaviour::OnDisable() {
  _subscriptions.clear();
  _clicks.clear();
}

void SellOrKeepMenuBehaviour::SelectItem(std::shared_ptr<Item> item) {
  _selectedItem = std::move(item);
  // A null item clears the selection and leaves the old texts in place.
  if (!_selectedItem) return;
  if (engine::Text* text = _damageText.Get()) text->SetText(DamageLine(*_selectedItem));
  if (engine::Text* text = _worthText.Get()) text->SetText(WorthLine(*_selectedItem));
  if (engine::Text* text = _senderText.Get()) text->SetText(SenderLine(*_selectedItem));
}

void SellOrKeepMenuBehaviour::Open() {
  // The menu may be opened before it has woken, so the panel is looked up here if it is still
  // unknown.
  if (_container.Get() == nullptr) OnAwake();
  engine::GameObject* container = _container.Get();
  if (container == nullptr) return;
  SetNextLevelButtonInteractable(false);
  // A shrink still running from the last Close would work against the growth started below.
  engine::tweens::Kill(&container->GetTransform());
  // Starting from zero makes the panel grow through its full range each time, whatever scale an
  // interrupted tween left behind.
  container->GetTransform().SetLocalScale(glm::vec3(0.0f));
  container->SetActive(true);
  engine::tweens::Scale(container->GetTransform(), 1.0f, OpenDuration)->SetEase(engine::Ease::OutBack);
}

void SellOrKeepMenuBehaviour::SellButtonClick() { Decide(sellButtonClickedSignal); }
void SellOrKeepMenuBehaviour::KeepButtonOnClick() { Decide(keepButtonClickedSignal); }
void SellOrKeepMenuBehaviour::ExitButtonOnClick() { Decide(exitButtonClickedSignal); }

// Shared path of the three buttons; the signal passed in is the only difference between them.
void SellOrKeepMenuBehaviour::Decide(engine::Signal<Scripts::Item&>& decision) {
  if (!_selectedItem) return;
  // Done before the signal is raised, so a handler that disables the button again has the last
  // word.
  SetNextLevelButtonInteractable(true);
  // Kept alive through the handlers: one of them may select the next item.
  std::shared_ptr<Item> item = _selectedItem;
  decision.Raise(*item);
  Close();
}

// Forgets the item at once but hides the panel only when the one-second shrink ends. A completed
// level also comes through here, and then no decision is sent.
void SellOrKeepMenuBehaviour::Close() {
  _selectedItem.reset();
  // SELL and KEEP stay disabled during the shrink and are enabled again when it completes, ready
  // for the next opening.
  ButtonsActivate(false);
  engine::GameObject* container = _container.Get();
  if (container == nullptr) return;
  engine::tweens::Kill(&container->GetTransform());
  // The menu may be destroyed before the tween completes, so the callback checks this reference
  // instead of using the pointer.
  engine::Ref<SellOrKeepMenuBehaviour> self(this);
  engine::tweens::Scale(container->GetTransform(), 0.0f, CloseDuration)
      ->SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        SellOrKeepMenuBehaviour* menu = self.Get();
        if (menu == nullptr) return;
        if (engine::GameObject* panel = menu->_container.Get()) panel->SetActive(false);
        menu->ButtonsActivate(true);
      });
}

// EXIT is left out; during the shrink it is stopped by the missing selection in Decide.
void SellOrKeepMenuBehaviour::ButtonsActivate(bool active) {
  if (engine::Button* sell = _sellButton.Get()) sell->SetInteractable(active);
  if (engine::Button* keep = _keepButton.Get()) keep->SetInteractable(active);
}

void SellOrKeepMenuBehaviour::OnLevelComplete(bool /*isSuccess*/) {
  engine::GameObject* container = _container.Get();
  // A panel that is already hidden has nothing to close, so no tween is started for it.
  if (container == nullptr || !container->ActiveSelf()) return;
  Close();
}

void SellOrKeepMenuBehaviour::SetNextLevelButtonInteractable(bool interactable) {
  engine::Button* button = _nextLevelButton.Get();
  // Without a configured button, the scene is searched for a LevelEndButton, inactive ones
  // included, since it may be hidden at this point. The result is stored, so later calls skip the
  // search while that button exists.
  if (button == nullptr && engine::Runtime::Exists()) {
    if (LevelEndButton* levelEnd = engine::Runtime::Current().FindObjectOfType<LevelEndButton>(true)) {
      button = levelEnd->GetGameObject().GetComponent<engine::Button>();
      _nextLevelButton = button;
    }
  }
  if (button != nullptr) button->SetInteractable(interactable);
}

}  // namespace Game::Scripts
