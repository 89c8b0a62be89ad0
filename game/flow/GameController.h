#pragma once
// game/flow/GameController.h — the game's start-up and its saving on pause and quit.
//
// The one GameController of the first scene loads the player's stats before anything else can
// read them, and writes the changed ones whenever the application goes to the background or quits
// (the stat store's own timer covers the time in between).
#include "foundation/utils/SingletonBehaviour.h"

namespace Game::Scripts {

class GameController : public TarvoUtils::SingletonBehaviour<GameController> {
 protected:
  void OnAwake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace Game::Scripts
