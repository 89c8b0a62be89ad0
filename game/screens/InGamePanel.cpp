/*
 * Shows the player's level and ties the end-level button and the coin flight to level events while
 * the panel is open. Open sets the text, subscribes and hides the button before the base class
 * opens the panel. The end of a run then shows the button, completion hides it whatever the
 * result, and each sale starts the coins.
 */
#include "game/screens/InGamePanel.h"

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/LevelEvents.h"
#include "game/screens/MovingCoinAnimator.h"
#include "game/stats/player/PlayerData.h"

namespace Game::Scripts {

namespace {
// One signal shared by all panels; callers get only its sink, so they can listen but not raise it.
engine::Signal<bool> levelRestartedSignal;
}  // namespace

engine::Sink<bool> InGamePanel::LevelRestarted() { return levelRestartedSignal.Sink(); }

void InGamePanel::ReadFields(engine::FieldReader& fields) {
  fields.Ref("levelText", _levelText);
  fields.Ref("endLevelButton", _endLevelButton);
  fields.Ref("movingCoins", _movingCoins);
}

void InGamePanel::Open(TarvoNavigation::Models::PanelParamsPtr panelParams) {
  // Sold items pay out where the coin animator itself sits on the panel.
  if (MovingCoinAnimator* coins = _movingCoins.Get())
    coins->SetInitialTransform(coins->GetGameObject().GetComponent<engine::RectTransform>());
  if (engine::Text* text = _levelText.Get())
    text->SetText(fmt::format("LEVEL {0}", PlayerData::Instance().PlayerLevel()));
  // Held exactly while the panel is open.
  _subscriptions.clear();
  // The handlers capture this, so the connections must not outlive the panel. Clearing the old
  // ones first keeps a repeated Open from starting the coins twice per sale.
  _subscriptions.push_back(engine::Connect(LevelEvents::RunnerEnded(), [this] { OnRunnerEnded(); }));
  _subscriptions.push_back(
      engine::Connect(LevelEvents::LevelCompleted(), [this](bool isSuccess) { OnLevelCompleted(isSuccess); }));
  _subscriptions.push_back(engine::Connect(ItemBehaviour::ItemSold(), [this](Item&) { OnItemSold(); }));
  SetEndLevelButtonActive(false);  // a new level has not reached the end of its run
  PanelView::Open(std::move(panelParams));
}

void InGamePanel::Close() {
  PanelView::Close();
  // Called directly, so closing does not wait for an animation to report its end.
  OnClosed();
  _subscriptions.clear();
}

void InGamePanel::OnRunnerEnded() { SetEndLevelButtonActive(true); }

void InGamePanel::OnLevelCompleted(bool /*isSuccess*/) { SetEndLevelButtonActive(false); }

void InGamePanel::OnItemSold() {
  if (MovingCoinAnimator* coins = _movingCoins.Get()) coins->Move();
}

void InGamePanel::SetEndLevelButtonActive(bool active) {
  if (engine::GameObject* button = _endLevelButton.Get()) button->SetActive(active);
}

}  // namespace Game::Scripts
