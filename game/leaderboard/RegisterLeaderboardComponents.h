#pragma once
// game/leaderboard/RegisterLeaderboardComponents.h — the leaderboard's component types, by the
// names its templates use (call once at start-up).

namespace Protokit::TarvoFakeLeaderboard {

void RegisterLeaderboardComponents();

}  // namespace Protokit::TarvoFakeLeaderboard
