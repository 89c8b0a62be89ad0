#pragma once
// game/stats/player/PlayerData.h — the player's saved values as typed properties over PlayerStats.
//
// Stats() is the dictionary of defaults that the game controller hands to PlayerStats::Initialize;
// after that it holds the loaded stats (the store works on this very object). Its order is the
// order the store loads and saves in:
//   CurrencyAmount        IntStat     0     0 .. int max
//   PlayerLevel           IntStat     1     1 .. int max
//   FirstLevelCompleted   BoolStat    false
//   Vibration             BoolStat    true
//   LeaderboardLeagueTypeIndex IntStat -1  -1 .. int max
//   LeaderboardPosition   IntStat     1     1 .. int max
//   InventoryList         StringStat  ""
#include <cstdint>
#include <string>

#include "game/stats/StatDictionary.h"

namespace Game::Scripts {

class PlayerData {
 public:
  static PlayerData& Instance();

  // The default dictionary; Stats() = DefaultStats() starts over (tests, a reset of the save).
  static VelStats::StatDictionary& Stats();
  static VelStats::StatDictionary DefaultStats();
  // Meant for TempStats; this game never initializes it.
  static VelStats::StatDictionary& TmpStats();

  std::int32_t CurrencyAmount() const;
  void SetCurrencyAmount(std::int32_t value);
  std::int32_t PlayerLevel() const;
  void SetPlayerLevel(std::int32_t value);
  bool FirstLevelCompleted() const;
  void SetFirstLevelCompleted(bool value);
  bool Vibration() const;
  void SetVibration(bool value);
  std::int32_t LeaderboardLeagueIndex() const;
  void SetLeaderboardLeagueIndex(std::int32_t value);
  std::int32_t LeaderboardPosition() const;
  void SetLeaderboardPosition(std::int32_t value);
  std::string InventoryList() const;
  void SetInventoryList(const std::string& value);

 private:
  PlayerData() = default;
};

}  // namespace Game::Scripts
