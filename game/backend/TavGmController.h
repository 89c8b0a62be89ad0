#pragma once
// game/backend/TavGmController.h — this game's backend controller, placed in the first scene as
// "TavGmController". It adds nothing of its own yet; its hooks are where game-specific reactions
// to the lifecycle go.
#include "backend/controller/TavGmControllerBase.h"

namespace TarvoGames {

class TavGmController final : public TarvoGM::TavGmControllerBase {
 public:
  void OnQualitySettingsApplied(int qualitySetting) override;

 protected:
  void OnAwake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

}  // namespace TarvoGames
