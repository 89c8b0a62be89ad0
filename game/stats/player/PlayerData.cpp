/*
 * Turns typed getters and setters into keyed calls on PlayerStats, and owns the dictionary those
 * calls reach once Stats() has been passed to PlayerStats::Initialize. The PlayerData object holds
 * no values itself. Key, stat class and accessor type must agree for each value, since a mismatch
 * throws instead of converting; a new value therefore needs a key, a default in DefaultStats and a
 * matching pair of accessors.
 */
#include "game/stats/player/PlayerData.h"

#include <limits>
#include <memory>

#include "game/stats/BoolStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/StringStat.h"
#include "game/stats/player/StatKeys.h"

namespace Game::Scripts {
namespace {

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

PlayerData& PlayerData::Instance() {
  static PlayerData instance;
  return instance;
}

// StatKeys still means Game::Scripts::StatKeys in here: the using directive makes VelStats names
// visible as if they stood in the global namespace, so the nearer class wins. Each call creates
// new stat objects, shared with no earlier dictionary.
VelStats::StatDictionary PlayerData::DefaultStats() {
  using namespace VelStats;
  StatDictionary stats;
  // The integer defaults are their lower bounds.
  stats.Add(std::string(StatKeys::CurrencyAmount), std::make_shared<IntStat>(0, IntMax));
  stats.Add(std::string(StatKeys::PlayerLevel), std::make_shared<IntStat>(1, IntMax));
  stats.Add(std::string(StatKeys::FirstLevelCompleted), std::make_shared<BoolStat>(false));
  stats.Add(std::string(StatKeys::Vibration), std::make_shared<BoolStat>(true));
  stats.Add(std::string(StatKeys::LeaderboardLeagueTypeIndex), std::make_shared<IntStat>(-1, IntMax));
  stats.Add(std::string(StatKeys::LeaderboardPosition), std::make_shared<IntStat>(1, IntMax));
  stats.Add(std::string(StatKeys::InventoryList), std::make_shared<StringStat>(""));
  return stats;
}

// Built on first use and kept at one address. Assigning another dictionary to the result replaces
// the contents in place, so a store holding the reference sees the new stats.
VelStats::StatDictionary& PlayerData::Stats() {
  static VelStats::StatDictionary stats = DefaultStats();
  return stats;
}

VelStats::StatDictionary& PlayerData::TmpStats() {
  static VelStats::StatDictionary stats;
  return stats;
}

using VelStats::PlayerStats;

std::int32_t PlayerData::CurrencyAmount() const { return PlayerStats::Get<std::int32_t>(StatKeys::CurrencyAmount); }
// T is deduced from value, so the parameter must keep the stat's exact type: a 64-bit parameter
// would ask an IntStat for a long and throw std::bad_cast.
void PlayerData::SetCurrencyAmount(std::int32_t value) { PlayerStats::Set(StatKeys::CurrencyAmount, value); }
std::int32_t PlayerData::PlayerLevel() const { return PlayerStats::Get<std::int32_t>(StatKeys::PlayerLevel); }
void PlayerData::SetPlayerLevel(std::int32_t value) { PlayerStats::Set(StatKeys::PlayerLevel, value); }
bool PlayerData::FirstLevelCompleted() const { return PlayerStats::Get<bool>(StatKeys::FirstLevelCompleted); }
void PlayerData::SetFirstLevelCompleted(bool value) { PlayerStats::Set(StatKeys::FirstLevelCompleted, value); }
bool PlayerData::Vibration() const { return PlayerStats::Get<bool>(StatKeys::Vibration); }
void PlayerData::SetVibration(bool value) { PlayerStats::Set(StatKeys::Vibration, value); }
std::int32_t PlayerData::LeaderboardLeagueIndex() const {
  return PlayerStats::Get<std::int32_t>(StatKeys::LeaderboardLeagueTypeIndex);
}
void PlayerData::SetLeaderboardLeagueIndex(std::int32_t value) {
  PlayerStats::Set(StatKeys::LeaderboardLeagueTypeIndex, value);
}
std::int32_t PlayerData::LeaderboardPosition() const {
  return PlayerStats::Get<std::int32_t>(StatKeys::LeaderboardPosition);
}
void PlayerData::SetLeaderboardPosition(std::int32_t value) { PlayerStats::Set(StatKeys::LeaderboardPosition, value); }
std::string PlayerData::InventoryList() const { return PlayerStats::Get<std::string>(StatKeys::InventoryList); }
void PlayerData::SetInventoryList(const std::string& value) { PlayerStats::Set(StatKeys::InventoryList, value); }

}  // namespace Game::Scripts
