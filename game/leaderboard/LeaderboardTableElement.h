#pragma once
// game/leaderboard/LeaderboardTableElement.h — the simulated leaderboard as the game-over panel
// hosts it: the league badges, the league's name and the rows.
//
// Each showing the player climbs a random number of places, drawn from the league's range, and
// never past first place. A showing that finds the player first in a league that is not the last
// promotes first, so the promotion shows as the new league with the player at its bottom. First
// place in the last league completes the board: nothing moves any more.
//
// Host protocol (the game-over panel): Initialize() once when the panel is built, UpdateLeaderboard()
// when it opens, PlayUpdateAnimation(done) when its header has landed, Reset() when it closes.
//
// Saved state: the player data's LeaderboardLeagueIndex ("LeaderboardLeagueTypeIndex") and
// LeaderboardPosition ("LeaderboardPosition", 1 = first place).
//
// JSON: { "type": "LeaderboardTableElement", "competitorsFrame": "@frame",
//         "leagueIndicatorElements": ["@league0", ...], "leagueIndicatorText": "@leagueName",
//         "leagueData": [ { "LeagueName": ..., "PlayerCount": ..., "MINProgressAmount": ...,
//                           "MAXProgressAmount": ... }, ... ] }
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/log/TavLog.h"
#include "game/leaderboard/LeagueData.h"
// Header only: the game-over panel finds its table through this interface, so neither module
// links the other.
#include "game/screens/ILeaderboardTableElement.h"

namespace engine {
class Text;
}
namespace Protokit::TarvoFakeLeaderboard::Scripts {
class LeaderboardCompetitorsFrame;
class LeaderboardLeagueIndicatorElement;
}  // namespace Protokit::TarvoFakeLeaderboard::Scripts

namespace Protokit::TarvoFakeLeaderboard::UI {

class LeaderboardTableElement : public engine::Component, public Game::Scripts::ILeaderboardTableElement {
 public:
  static constexpr float PlayerElementMoveMinTime = 0.5f;
  static constexpr float PlayerElementMoveMaxTime = 2.0f;

  LeaderboardTableElement();
  ~LeaderboardTableElement() override;

  const std::vector<UI::LeagueData>& LeagueData() const { return _leagueData; }
  void SetLeagueData(std::vector<UI::LeagueData> leagues) { _leagueData = std::move(leagues); }
  engine::Event<>& ProgressUpdateCompleted() { return _progressUpdateCompleted; }

  void Initialize() override;
  void UpdateLeaderboard() override;
  void PlayUpdateAnimation(std::function<void()> onUpdateAnimationComplete) override;
  void Reset();
  void ResetCompetitorsFrame() override { Reset(); }

  bool IsLeaderboardCompleted() const;
  // Seconds the rows travel for a climb of that many places.
  static float MovementTime(std::int32_t progressAmount);

  std::int32_t PlayerCurrentPosition() const { return _playerCurrentPosition; }
  std::int32_t ProgressAmount() const { return _progressAmount; }
  std::int32_t CurrentLeagueDataIndex() const { return _currentLeagueDataIndex; }
  const UI::LeagueData& CurrentLeagueData() const { return _currentLeagueData; }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnDestroy() override;

 private:
  static bool HasStoredState();
  static std::int32_t EntryPosition(const UI::LeagueData& league);
  bool EnterFirstLeagueIfBeforeIt();
  void ClampStoredLeague();
  void SetNextLeague();
  void SetLeague();
  void DrawProgress();

  engine::Event<> _progressUpdateCompleted;
  engine::Ref<Scripts::LeaderboardCompetitorsFrame> _competitorsFrame;
  std::vector<engine::Ref<Scripts::LeaderboardLeagueIndicatorElement>> _leagueIndicatorElements;  // league order
  engine::Ref<engine::Text> _leagueIndicatorText;
  std::vector<UI::LeagueData> _leagueData;  // league order
  std::int32_t _playerCurrentPosition = 1;
  std::int32_t _progressAmount = 0;
  std::int32_t _currentLeagueDataIndex = 0;
  UI::LeagueData _currentLeagueData;
  bool _prepared = false;  // a showing is set up and its climb not yet applied
  engine::HandlerId _orderingHandler = 0;
  TarvoLog::TavLog _log;
};

}  // namespace Protokit::TarvoFakeLeaderboard::UI
