#pragma once
// game/screens/InGamePanel.h — the panel shown while a level is played (content type "InGamePanel"):
// the level number and the button that ends a finished run.
//
// Every opening reads the player level afresh, so the panel always names the level being played;
// a level change while it stays open does not touch the text.
//
// JSON: { "type": "InGamePanel", "levelText": "@levelText", "endLevelButton": "@endLevelButton",
//         "movingCoins": "@coins" (optional) }
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "navigation/models/PanelView.h"

namespace engine {
class Text;
}

namespace Game::Scripts {

class MovingCoinAnimator;

class InGamePanel : public TarvoNavigation::Models::PanelView {
 public:
  static constexpr const char* ContentTypeName = "InGamePanel";

  // A restart of the running level, with the result to count for it. The game flow listens; no
  // control of this panel raises it.
  static engine::Sink<bool> LevelRestarted();

  using PanelView::Open;
  void Open(TarvoNavigation::Models::PanelParamsPtr panelParams) override;
  void Close() override;

  // Reactions to the level while the panel is open: the run reached its end (the button appears),
  // the level completed (the button goes away), an item was sold (coins fly to the currency bar).
  void OnRunnerEnded();
  void OnLevelCompleted(bool isSuccess);
  void OnItemSold();

  void ReadFields(engine::FieldReader& fields) override;

 private:
  void SetEndLevelButtonActive(bool active);

  engine::Ref<engine::Text> _levelText;
  engine::Ref<engine::GameObject> _endLevelButton;
  engine::Ref<MovingCoinAnimator> _movingCoins;
  // Held from opening to closing.
  std::vector<engine::Connection> _subscriptions;
};

}  // namespace Game::Scripts
