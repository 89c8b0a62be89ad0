#pragma once
// game/stats/player/StatKeys.h — the settings keys of the game's own stats. Saved games are found
// by these names: never rename one.
#include <string_view>

namespace Game::Scripts {

class StatKeys {
 public:
  static constexpr std::string_view CurrencyAmount = "CurrencyAmount";
  static constexpr std::string_view PlayerLevel = "PlayerLevel";
  static constexpr std::string_view Vibration = "Vibration";
  static constexpr std::string_view FirstLevelCompleted = "FirstLevelCompleted";
  static constexpr std::string_view LeaderboardLeagueTypeIndex = "LeaderboardLeagueTypeIndex";
  static constexpr std::string_view LeaderboardPosition = "LeaderboardPosition";
  static constexpr std::string_view InventoryList = "InventoryList";
  static constexpr std::string_view Money = "Money";  // reserved; no stat uses it
};

}  // namespace Game::Scripts
