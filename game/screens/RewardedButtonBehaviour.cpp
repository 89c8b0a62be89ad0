/*
 * Subscribes to the click of the button on the same object while enabled, and answers each click
 * with an overlay. Without a Button the component does nothing.
 */
#include "game/screens/RewardedButtonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/common/AdContentTypes.h"

namespace Game::Scripts {

void RewardedButtonBehaviour::OnEnable() {
  // The handler captures nothing and calls a static method, so it needs no live component.
  if (auto* button = GetGameObject().GetComponent<engine::Button>())
    _click = ClickSubscription(*button, [] { ShowNoAdAvailable(); });
}

void RewardedButtonBehaviour::ShowNoAdAvailable() {
  TarvoNavigation::OverlayManager* overlays = TarvoNavigation::Nav::Overlay();
  // With no overlay manager the click leaves only a log line.
  if (overlays == nullptr) {
    engine::log::Warning(
        "RewardedButtonBehaviour: no advertisement is available, and there is no overlay manager to say so");
    return;
  }
  overlays->Open(Game::TarvoTemplates::UI::Ad::Scripts::Models::AdContentTypes::AdsNotReadyOverlay);
}

}  // namespace Game::Scripts
