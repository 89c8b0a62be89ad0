#include "game/leaderboard/LeaderboardTableElement.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldReader.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderboardCompetitorsFrame.h"
#include "game/leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "game/leaderboard/LeaderboardRandom.h"
#include "game/leaderboard/LeagueIndicatorState.h"
#include "game/stats/PlayerStats.h"
#include "game/stats/player/PlayerData.h"
#include "game/stats/player/StatKeys.h"

namespace Protokit::TarvoFakeLeaderboard::UI {

using Game::Scripts::PlayerData;
using Scripts::LeagueIndicatorState;

LeaderboardTableElement::LeaderboardTableElement() : _log("LeaderboardTableElement", TarvoLog::DebugLevels::Warning) {}

void LeaderboardTableElement::ReadFields(engine::FieldReader& fields) {
  fields.Ref("competitorsFrame", _competitorsFrame);
  fields.RefList("leagueIndicatorElements", _leagueIndicatorElements);
  fields.Ref("leagueIndicatorText", _leagueIndicatorText);
  fields.Field("leagueData", _leagueData);
}

bool LeaderboardTableElement::HasStoredState() {
  return VelStats::PlayerStats::HasStat(Game::Scripts::StatKeys::LeaderboardLeagueTypeIndex) &&
         VelStats::PlayerStats::HasStat(Game::Scripts::StatKeys::LeaderboardPosition);
}

std::int32_t LeaderboardTableElement::EntryPosition(const UI::LeagueData& league) {
  // A league authored with no players still needs a rank to start from.
  return std::max(league.PlayerCount, 1);
}

void LeaderboardTableElement::Initialize() {
  if (HasStoredState()) return;
  // The stat store only keeps the stats its player data declares; without them there is nothing
  // to seed, and every showing stays empty rather than guessing.
  _log.Error("The player data has no leaderboard stats; the leaderboard stays empty");
}

bool LeaderboardTableElement::IsLeaderboardCompleted() const {
  if (_leagueData.empty() || !HasStoredState()) return false;
  return PlayerData::Instance().LeaderboardLeagueIndex() == static_cast<std::int32_t>(_leagueData.size()) - 1 &&
         _playerCurrentPosition == 1;
}

float LeaderboardTableElement::MovementTime(std::int32_t progressAmount) {
  const float places = static_cast<float>(std::clamp(progressAmount, 1, 20));
  return PlayerElementMoveMinTime + (places - 1.0f) * (PlayerElementMoveMaxTime - PlayerElementMoveMinTime) / 19.0f;
}

void LeaderboardTableElement::UpdateLeaderboard() {
  _prepared = false;
  if (_leagueData.empty()) {
    _log.Error("No leagues are authored; nothing to show");
    return;
  }
  if (!HasStoredState()) {
    _log.Error("The player data has no leaderboard stats; nothing to show");
    return;
  }
  PlayerData& data = PlayerData::Instance();
  _playerCurrentPosition = data.LeaderboardPosition();
  _currentLeagueDataIndex = data.LeaderboardLeagueIndex();
  ClampStoredLeague();
  if (!EnterFirstLeagueIfBeforeIt() && _playerCurrentPosition == 1 && !IsLeaderboardCompleted()) SetNextLeague();
  _currentLeagueData = _leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)];
  SetLeague();
  DrawProgress();
  if (auto* frame = _competitorsFrame.Get()) {
    frame->UpdateProgress(_playerCurrentPosition, MovementTime(_progressAmount), _progressAmount);
  } else {
    _log.Error("No competitors frame; the climb is saved but not shown");
  }
  _prepared = true;
}

void LeaderboardTableElement::ClampStoredLeague() {
  const auto last = static_cast<std::int32_t>(_leagueData.size()) - 1;
  if (_currentLeagueDataIndex <= last) return;
  // Only a hand-edited save or the debug options get here; the player keeps the top league.
  _log.Warning("Stored league " + std::to_string(_currentLeagueDataIndex) + " does not exist; using league " +
               std::to_string(last));
  _currentLeagueDataIndex = last;
  PlayerData::Instance().SetLeaderboardLeagueIndex(last);
}

bool LeaderboardTableElement::EnterFirstLeagueIfBeforeIt() {
  if (_currentLeagueDataIndex >= 0) return false;
  // Before the first league (the fresh save's -1, whatever position came with it): start at the
  // bottom of league 0.
  PlayerData::Instance().SetLeaderboardLeagueIndex(-1);
  _currentLeagueDataIndex = -1;
  SetNextLeague();
  return true;
}

void LeaderboardTableElement::SetNextLeague() {
  PlayerData& data = PlayerData::Instance();
  _currentLeagueDataIndex = data.LeaderboardLeagueIndex() + 1;
  _playerCurrentPosition = EntryPosition(_leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)]);
  data.SetLeaderboardLeagueIndex(_currentLeagueDataIndex);
  // Stored together with the league: a showing cut short before its climb must not find the
  // player at first place of the new league and promote a second time.
  data.SetLeaderboardPosition(_playerCurrentPosition);
}

void LeaderboardTableElement::SetLeague() {
  for (std::size_t i = 0; i < _leagueIndicatorElements.size(); ++i) {
    auto* indicator = _leagueIndicatorElements[i].Get();
    if (indicator == nullptr) continue;
    const auto index = static_cast<std::int32_t>(i);
    if (index < _currentLeagueDataIndex) {
      indicator->SetState(LeagueIndicatorState::Passed);
    } else if (index == _currentLeagueDataIndex) {
      indicator->SetState(LeagueIndicatorState::Current);
    } else {
      indicator->SetState(LeagueIndicatorState::Locked);
    }
  }
  if (_leagueIndicatorText) _leagueIndicatorText->SetText(_currentLeagueData.LeagueName + " LEAGUE");
}

void LeaderboardTableElement::DrawProgress() {
  std::int32_t progress =
      Scripts::LeaderboardRandom::Range(_currentLeagueData.MINProgressAmount, _currentLeagueData.MAXProgressAmount);
  // A negative authored range would push the player down and the rows out of their band.
  progress = std::max(progress, 0);
  // The climb ends exactly at first place, never beyond.
  if (_playerCurrentPosition - progress < 2) progress = _playerCurrentPosition - 1;
  _progressAmount = progress;
}

void LeaderboardTableElement::PlayUpdateAnimation(std::function<void()> onUpdateAnimationComplete) {
  if (!_prepared || IsLeaderboardCompleted()) {
    if (onUpdateAnimationComplete) onUpdateAnimationComplete();
    return;
  }
  // One climb per showing: a second call must not subtract the same progress again.
  _prepared = false;
  _playerCurrentPosition -= _progressAmount;
  PlayerData::Instance().SetLeaderboardPosition(_playerCurrentPosition);
  auto* frame = _competitorsFrame.Get();
  if (frame == nullptr) {
    _progressUpdateCompleted.Raise();
    if (onUpdateAnimationComplete) onUpdateAnimationComplete();
    return;
  }
  if (_orderingHandler != 0) frame->OrderingCompleted().Unsubscribe(_orderingHandler);
  _orderingHandler = frame->OrderingCompleted().Subscribe([this] {
    if (auto* f = _competitorsFrame.Get()) f->OrderingCompleted().Unsubscribe(_orderingHandler);
    _orderingHandler = 0;
    _progressUpdateCompleted.Raise();
  });
  frame->ReorderCompetitors(std::move(onUpdateAnimationComplete));
}

LeaderboardTableElement::~LeaderboardTableElement() { OnDestroy(); }

void LeaderboardTableElement::OnDestroy() {
  if (_orderingHandler == 0) return;
  if (auto* frame = _competitorsFrame.Get()) frame->OrderingCompleted().Unsubscribe(_orderingHandler);
  _orderingHandler = 0;
}

void LeaderboardTableElement::Reset() {
  if (auto* frame = _competitorsFrame.Get()) frame->Reset();
}

}  // namespace Protokit::TarvoFakeLeaderboard::UI
