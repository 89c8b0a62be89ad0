#pragma once
// game/room/LevelEndButton.h — the in-game panel's level-end button: a click ends the level, and
// so does the room running out of boxes. Two seconds (real time) after each kept or sold box, and
// after the run reaches the room, it asks the inventory whether a box is left to open; when none
// is, the level completes with success 3 seconds later.
//
// JSON: { "type": "LevelEndButton" } on the object with the Button.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/room/ClickSubscription.h"
#include "game/room/Item.h"

namespace engine {
class Button;
}

namespace Game::Scripts {

class LevelEndButton : public engine::Component {
 public:
  static constexpr float CheckDelay = 2.0f;  // real seconds after a box was dealt with
  static constexpr float CompleteDelay = 3.0f;

  void EndLevel();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBoxInteract(Item& item);
  void CheckLevelEndLater();
  engine::Button* GetButton();

  engine::Ref<engine::Button> _button;
  engine::Connection _runnerEnded;
  std::vector<engine::Connection> _subscriptions;  // held while enabled
  ClickSubscription _click;
};

}  // namespace Game::Scripts
