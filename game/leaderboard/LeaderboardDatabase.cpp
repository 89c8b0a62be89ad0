/*
 * Hands out names and flags for the rows: fixed ones for the player, random ones for the others.
 * The flag container starts as a default-built one and is replaced only by one that exists, so
 * lookups go through the pointer without a null check.
 */
#include "game/leaderboard/LeaderboardDatabase.h"

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "game/leaderboard/LeaderboardRandom.h"

namespace Protokit::TarvoFakeLeaderboard::Scripts {

using Game::Scripts::Models::Leaderboards::CountryFlag;
using Game::Scripts::Models::Leaderboards::CountryFlagsContainer;

const std::array<const char*, 20> LeaderboardDatabase::names = {
    "Luke",   "Marianna", "Wilson",  "Annabel", "Marshall", "Dawson", "Anderson", "Jake",    "Ainsley", "Jacqueline",
    "Pierre", "Princess", "Ireland", "Sam",     "Maximo",   "David",  "Hannah",   "Kristin", "Lia",     "Christine"};

LeaderboardDatabase::LeaderboardDatabase() : _countryFlagsContainer(std::make_shared<CountryFlagsContainer>()) {}

std::string LeaderboardDatabase::GetName(bool isPlayer) const {
  if (isPlayer) return PlayerName;
  return names[LeaderboardRandom::Index(names.size())];
}

// Returns a copy, so the flag stays valid after the container is replaced. The random pick covers
// the whole dictionary, so a competitor can draw "row" too if it is listed.
CountryFlag LeaderboardDatabase::GetFlag(bool isPlayer) const {
  if (isPlayer) return _countryFlagsContainer->GetFlag(PlayerFlagCode);
  return _countryFlagsContainer->GetFlag(_countryFlagsContainer->GetRandomCountryCode());
}

void LeaderboardDatabase::SetCountryFlagsContainer(std::shared_ptr<const CountryFlagsContainer> container) {
  _countryFlagsContainer = container ? std::move(container) : std::make_shared<CountryFlagsContainer>();
}

void LeaderboardDatabase::ReadFields(engine::FieldReader& fields) {
  std::string path;
  fields.Field("countryFlagsContainer", path);
  // No path, like a failed load, keeps the container already held.
  if (path.empty()) return;
  std::string error;
  auto container = CountryFlagsContainer::Load(path, &error);
  if (!container) {
    engine::log::Error(fmt::format(
        "[LeaderboardDatabase] : country flags \"{}\" not loaded, showing the default flag: {}", path, error));
    return;
  }
  _countryFlagsContainer = std::move(container);
}

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
