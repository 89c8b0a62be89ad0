#pragma once
// game/flow/GameController.h — the game's start-up, the endless cycle between levels, and saving.
//
// Start-up loads the player's stats before anything else can read them, opens the loading panel
// and waits for the backend client to be ready (with the backend's settings, the stored copy or
// the defaults, so the game also starts offline). Then each cycle covers the screen, has the
// InGameController build the level for the player level, uncovers the screen once it has started,
// and on GameEnded raises the player level on success (a failed level is replayed), tears the
// level down and starts the next cycle. Changed stats are written when the application goes to
// the background or quits; the stat store's own timer covers the time in between.
//
// The initialized flag and the static events belong to the current Runtime, so a Runtime made
// after another starts uninitialized and without the first one's handlers.
#include <functional>

#include "engine/core/Signal.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace Game::Scripts {

class GameController : public TarvoUtils::SingletonBehaviour<GameController> {
 public:
  // (isInitialized) raised only when the value changes.
  static engine::Sink<bool> Initialized();
  static engine::Sink<> InsufficientFundOccured();

  // True once the backend client is ready and the first level load has begun.
  static bool IsInitialized();
  // Runs action at once when initialized, otherwise once on the first Initialized(true).
  static void DoAfterInitialized(std::function<void()> action);
  static void InsufficientFunds();

 protected:
  void OnAwake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Hands `ready` to whatever tells that the backend client has finished its start-up.
  virtual void WaitForBackend(std::function<void()> ready);
  // Raises Initialized only when the value changes.
  static void SetIsInitialized(bool value);

 private:
  void InitializeGame();
  void LoadMiniGame();
  void OnGameStarted();
  void OnGameEnded(bool success);
  static void EndCover();
  // Progress and analytics reporting of the level cycle; see the definitions.
  void StartProgressTracking();
  void StopProgressTracking(bool success);
  void ReportFirstLevelCompleted();

  engine::Connection _gameStarted;
  engine::Connection _gameEnded;
  engine::Connection _levelRestarted;
};

}  // namespace Game::Scripts
