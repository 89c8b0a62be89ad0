#pragma once
// game/leaderboard/LeaderboardData.h — the leaderboard's data-asset type. It carries nothing yet:
// leagues live on the table and names and flags in the database.

namespace Protokit::TarvoFakeLeaderboard::UI {

struct LeaderboardData {};

}  // namespace Protokit::TarvoFakeLeaderboard::UI
