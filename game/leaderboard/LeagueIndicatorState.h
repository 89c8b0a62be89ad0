#pragma once
// game/leaderboard/LeagueIndicatorState.h — how a league badge is drawn. The values are the ones
// authored data uses.
#include <cstdint>

namespace Protokit::TarvoFakeLeaderboard::Scripts {

enum class LeagueIndicatorState : std::int32_t {
  Locked = 0,   // not reached yet
  Current = 1,  // the player's league
  Passed = 2,   // left behind by a promotion
};

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
