#pragma once
// game/leaderboard/LeagueData.h — one league as authored, in league order on the table.
//
// JSON: { "LeagueName": "BRONZE", "PlayerCount": 50, "MINProgressAmount": 3, "MAXProgressAmount": 8 }
#include <cstdint>
#include <string>

namespace engine {
class FieldReader;
}

namespace Protokit::TarvoFakeLeaderboard::UI {

struct LeagueData {
  std::string LeagueName;              // shown as the name followed by " LEAGUE"
  std::int32_t PlayerCount = 0;        // league size; the player's rank on entering it
  std::int32_t MINProgressAmount = 0;  // fewest places gained per showing
  std::int32_t MAXProgressAmount = 0;  // most places gained per showing (inclusive)

  void ReadFields(engine::FieldReader& fields);
};

}  // namespace Protokit::TarvoFakeLeaderboard::UI
