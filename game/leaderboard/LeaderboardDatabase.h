#pragma once
// game/leaderboard/LeaderboardDatabase.h — where made-up competitors get their names and flags.
//
// JSON: { "type": "LeaderboardDatabase", "countryFlagsContainer": "Data/Leaderboard/CountryFlags" }
// A flags file that cannot be loaded is logged as an error; every row then shows the built-in
// default flag and the board carries on.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/leaderboard/CountryFlag.h"
#include "game/leaderboard/CountryFlagsContainer.h"

namespace Protokit::TarvoFakeLeaderboard::Scripts {

class LeaderboardDatabase : public engine::Component {
 public:
  static constexpr const char* PlayerName = "YOU";
  static constexpr const char* PlayerFlagCode = "row";
  static const std::array<const char*, 20> names;

  LeaderboardDatabase();

  // "YOU" for the player; otherwise a random competitor name (repeats allowed).
  std::string GetName(bool isPlayer) const;
  // The "row" flag for the player; otherwise the flag of a random code of the container.
  Game::Scripts::Models::Leaderboards::CountryFlag GetFlag(bool isPlayer) const;

  // Never set: the player's own country is not known to the game.
  const std::string& PlayerCountryCode() const { return _playerCountryCode; }

  const Game::Scripts::Models::Leaderboards::CountryFlagsContainer& CountryFlags() const {
    return *_countryFlagsContainer;
  }
  // For code that builds a board without a template.
  void SetCountryFlagsContainer(
      std::shared_ptr<const Game::Scripts::Models::Leaderboards::CountryFlagsContainer> container);

  void ReadFields(engine::FieldReader& fields) override;

 private:
  std::shared_ptr<const Game::Scripts::Models::Leaderboards::CountryFlagsContainer> _countryFlagsContainer;
  std::string _playerCountryCode;
};

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
