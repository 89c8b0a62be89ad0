/*
 * Each override passes its call straight to the base class; code added here must keep that call,
 * or the base misses the event.
 */
#include "game/backend/TavGmController.h"

namespace TarvoGames {

void TavGmController::OnAwake() { TavGmControllerBase::OnAwake(); }

void TavGmController::OnApplicationPause(bool paused) { TavGmControllerBase::OnApplicationPause(paused); }

void TavGmController::OnApplicationFocus(bool focused) { TavGmControllerBase::OnApplicationFocus(focused); }

void TavGmController::OnQualitySettingsApplied(int qualitySetting) {
  TavGmControllerBase::OnQualitySettingsApplied(qualitySetting);
}

}  // namespace TarvoGames
