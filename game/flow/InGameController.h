#pragma once
// game/flow/InGameController.h — loads, starts and ends one level.
//
// The level for a player level is "Levels/Level_" + the name at (playerLevel - 1) modulo the
// number of names, so the levels repeat from the first once all have been played. The level
// object belongs to this controller from Initialize until Dispose destroys it.
//
// A level end waits one second of game time and opens the game-over panel with a reward of 10 to
// 19 coins; the panel's completion raises GameEnded with the level's result. A scene without a
// game-over panel ends the level right there (logged), so the cycle never waits for a panel that
// cannot come.
//
// JSON: { "type": "InGameController", "levels": ["1", "2", "3"] }
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/flow/LevelBehaviour.h"

namespace Game::Scripts {

class InGameController : public TarvoUtils::SingletonBehaviour<InGameController> {
 public:
  static constexpr const char* LevelPathPrefix = "Levels/Level_";
  static constexpr std::int32_t MinEarnedCoin = 10;
  static constexpr std::int32_t MaxEarnedCoin = 19;

  static engine::Sink<> GameStarted();
  static engine::Sink<bool> GameEnded();  // (success) the player left the game-over panel

  const std::vector<std::string>& Levels() const { return _levelList; }
  void SetLevels(std::vector<std::string> levels) { _levelList = std::move(levels); }
  LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }

  // Builds and starts the level for the current player level; callback (may be empty) runs once it
  // has started. A level that cannot be built is logged and the next name in the list is tried.
  // False, with nothing built, when no level of the list can be loaded.
  bool Initialize(std::function<void()> callback);
  void Dispose();

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override {}
  void OnDestroy() override;

 private:
  // The index of the level name for that player level; none when the list is empty.
  std::optional<std::size_t> GetLevelToLoad(std::int32_t playerLevel) const;
  // Instantiates the level of that resource path and makes it the current one; nullptr (logged,
  // nothing left in the scene) when it cannot be built.
  LevelBehaviour* BuildLevel(const std::string& path, std::int32_t playerLevel);
  void StartLevel(LevelBehaviour& level, std::function<void()> callback);
  void StartGame();
  void EndGame(bool success);
  // Static: it runs on the scheduler and needs nothing of the controller after its wait.
  static engine::Routine EndGameRoutine(bool success);
  void OnLevelCompleted(bool isSuccess);
  void OnLeveleRestart(bool isSuccess);
  void RegisterEvents();
  void UnRegisterEvents();

  std::vector<std::string> _levelList;
  engine::Ref<LevelBehaviour> _currentLevel;
  engine::Ref<engine::GameObject> _currentLevelObject;
  engine::Connection _levelCompleted;
  engine::Connection _levelRestarted;
};

}  // namespace Game::Scripts
