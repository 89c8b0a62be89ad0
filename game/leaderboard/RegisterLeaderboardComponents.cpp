/*
 * Ties each leaderboard component class to the type string that templates use, so authored data
 * can create it by name.
 */
#include "game/leaderboard/RegisterLeaderboardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/leaderboard/LeaderboardCompetitorElement.h"
#include "game/leaderboard/LeaderboardCompetitorsFrame.h"
#include "game/leaderboard/LeaderboardDatabase.h"
#include "game/leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "game/leaderboard/LeaderboardTableElement.h"

namespace Protokit::TarvoFakeLeaderboard {

void RegisterLeaderboardComponents() {
  using engine::ComponentRegistry;
  // The string has to equal the "type" value in authored data. Renaming a class leaves existing
  // templates working, while changing its string here breaks them.
  ComponentRegistry::Register<UI::LeaderboardTableElement>("LeaderboardTableElement");
  ComponentRegistry::Register<UI::LeaderboardCompetitorElement>("LeaderboardCompetitorElement");
  ComponentRegistry::Register<Scripts::LeaderboardCompetitorsFrame>("LeaderboardCompetitorsFrame");
  ComponentRegistry::Register<Scripts::LeaderboardDatabase>("LeaderboardDatabase");
  ComponentRegistry::Register<Scripts::LeaderboardLeagueIndicatorElement>("LeaderboardLeagueIndicatorElement");
}

}  // namespace Protokit::TarvoFakeLeaderboard
