#pragma once
// game/screens/RewardedButtonBehaviour.h — marks a button that would show a rewarded
// advertisement. This platform has no advertisements, so a click says so: it opens the
// "AdsNotReadyOverlay" and grants nothing.
//
// JSON: { "type": "RewardedButtonBehaviour" } on the object with the Button.
#include "engine/core/Component.h"
#include "game/room/ClickSubscription.h"

namespace Game::Scripts {

class RewardedButtonBehaviour : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override { _click.Reset(); }

 private:
  static void ShowNoAdAvailable();

  ClickSubscription _click;
};

}  // namespace Game::Scripts
