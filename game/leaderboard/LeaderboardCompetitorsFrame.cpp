/*
 * Fills the table's rows around the player and plays the climb to a better rank. UpdateProgress
 * stores the time and the places gained and calls SetCompetitors, which picks the player's row;
 * ReorderCompetitors then runs the sequence of growing, moving and shrinking, so it has to come
 * after. While rows travel, each one that wraps raises SentToTop, and the handler subscribed in
 * Awake gives it a new name, flag and rank.
 */
#include "game/leaderboard/LeaderboardCompetitorsFrame.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/leaderboard/LeaderboardCompetitorElement.h"
#include "game/leaderboard/LeaderboardDatabase.h"

namespace Protokit::TarvoFakeLeaderboard::Scripts {

using UI::LeaderboardCompetitorElement;

void LeaderboardCompetitorsFrame::ReadFields(engine::FieldReader& fields) {
  fields.Ref("database", _database);
  fields.Ref("selfRectTransform", _selfRectTransform);
  fields.RefList("competitorElements", _competitorElements);
  fields.Field("isActiveSort", _isActiveSort);
}

LeaderboardCompetitorsFrame::~LeaderboardCompetitorsFrame() { UnsubscribeFromRows(); }

void LeaderboardCompetitorsFrame::Awake() {
  // Keeps a repeated Awake from subscribing twice, which would take RowCount() off a row's rank
  // twice per wrap.
  UnsubscribeFromRows();
  for (auto& element : _competitorElements) {
    if (!element) continue;
    const engine::HandlerId id = element->SentToTop().Subscribe(
        [this](LeaderboardCompetitorElement& row) { OnCompetitorElementSentToTop(row); });
    _sentToTopHandlers.emplace_back(element, id);
  }
}

void LeaderboardCompetitorsFrame::OnDestroy() { UnsubscribeFromRows(); }

// Clearing the list lets both OnDestroy and the destructor call this; the handlers capture this,
// so none may outlive the frame.
void LeaderboardCompetitorsFrame::UnsubscribeFromRows() {
  for (auto& [row, id] : _sentToTopHandlers)
    if (row) row->SentToTop().Unsubscribe(id);
  _sentToTopHandlers.clear();
}

void LeaderboardCompetitorsFrame::UpdateProgress(std::int32_t playerCurrentPosition, float movementTime,
                                                 std::int32_t progressAmount) {
  _reorderingTime = movementTime;
  _progressAmount = progressAmount;
  SetCompetitors(playerCurrentPosition, progressAmount);
}

void LeaderboardCompetitorsFrame::SetCompetitors(std::int32_t playerCurrentPosition, std::int32_t progressAmount) {
  // The player's slot comes from the new rank, but the ranks filled in below are those before the
  // climb. Going from 10 by 3 gives new rank 7 and index 2, so five rows show 8 to 12 with the
  // player's 10 in the middle.
  _playerNewPosition = playerCurrentPosition - progressAmount;
  // One row always stays above the player, even at first place.
  _playerArrayPosition = std::clamp(_playerNewPosition, 2, 3) - 1;
  _playerElement = nullptr;
  for (std::int32_t i = 0; i < RowCount(); ++i) {
    LeaderboardCompetitorElement* row = _competitorElements[static_cast<std::size_t>(i)].Get();
    if (row == nullptr) continue;
    const bool isPlayer = i == _playerArrayPosition;
    if (isPlayer) {
      _playerElement = row;
      // Drawn over the rows that travel past it.
      row->GetGameObject().SetAsLastSibling();
    }
    row->SetIsPlayer(isPlayer);
    row->SetOuterFrame(_playerNewPosition == 1);
    const std::int32_t rank = playerCurrentPosition + i - _playerArrayPosition;
    if (_database) {
      row->SetData(_database->GetName(isPlayer), rank, _database->GetFlag(isPlayer));
    } else {
      row->SetData(isPlayer ? LeaderboardDatabase::PlayerName : "", rank, {});
    }
  }
}

float LeaderboardCompetitorsFrame::MovementAmount() const {
  if (RowCount() == 0) return 0.0f;
  // With five rows and 3 places gained this is 3 * 277.5 / 5 = 166.5, three pitches of 55.5.
  return static_cast<float>(_progressAmount) * (2.0f * BottomToTopTransferringGap) / static_cast<float>(RowCount());
}

std::int32_t LeaderboardCompetitorsFrame::GetCompetitorCycleMarginToPlayer(std::int32_t index) const {
  const std::int32_t n = RowCount();
  if (n == 0) return 0;
  // Counts the slots from this row down to the player's, wrapping round. With five rows, player
  // index 2 and 3 places gained, rows 0, 1 and 4 are 2, 1 and 3 slots away and get 1; row 3 is 4
  // away and gets 0.
  std::int32_t d = _playerArrayPosition - index;
  if (d < 0) d += n;
  const std::int32_t r = _progressAmount % n;
  return d <= r ? 1 : 0;
}

void LeaderboardCompetitorsFrame::ReorderCompetitors(std::function<void()> onSequenceCompleted) {
  LeaderboardCompetitorElement* player = _playerElement.Get();
  if (player == nullptr) {
    // No rows were set up: nothing to play, but whoever waits must still hear the end.
    engine::log::Error("[LeaderboardCompetitorsFrame] : no player row to reorder");
    _orderingCompleted.Raise();
    if (onSequenceCompleted) onSequenceCompleted();
    return;
  }
  // Stops an earlier climb from running its remaining steps alongside the new one.
  if (_sequence) _sequence->Kill();
  engine::Transform& playerTransform = player->GetTransform();
  auto grow = engine::tweens::Scale(playerTransform, CompetitorElementScaleAmount, CompetitorElementScaleTime);
  grow->SetEase(engine::Ease::Linear);
  auto shrink = engine::tweens::Scale(playerTransform, 1.0f, CompetitorElementScaleTime);
  shrink->SetEase(engine::Ease::Linear);
  _sequence = engine::tweens::MakeSequence();
  _sequence->Append(grow)
      .AppendCallback([this] { StartCompetitorsMoving(); })
      .AppendInterval(_reorderingTime)
      .Append(shrink)
      .AppendCallback([this] { FinishOrdering(); });
  _sequence->SetLink(GetGameObject());
  if (onSequenceCompleted) _sequence->OnComplete(std::move(onSequenceCompleted));
}

void LeaderboardCompetitorsFrame::StartCompetitorsMoving() {
  if (LeaderboardCompetitorElement* player = _playerElement.Get()) {
    player->UpdatePosition(_playerNewPosition, _reorderingTime);
  }
  for (std::int32_t i = 0; i < RowCount(); ++i) {
    LeaderboardCompetitorElement* row = _competitorElements[static_cast<std::size_t>(i)].Get();
    if (row == nullptr || row == _playerElement.Get()) continue;
    const std::int32_t margin = GetCompetitorCycleMarginToPlayer(i);
    // The margin is added before the travel, so the subtraction at a wrap lands on the right rank:
    // with five rows 12 becomes 13, then 8, just below a player who ends at 7.
    row->UpdatePosition(row->Position() + margin, 0.0f);
    // StartMoving throws unless _reorderingTime is finite and above 0.
    row->StartMoving(MovementAmount() + static_cast<float>(margin) * OneUnitMovementAmount, _reorderingTime,
                     -BottomToTopTransferringGap, BottomToTopTransferringGap);
  }
}

void LeaderboardCompetitorsFrame::FinishOrdering() {
  _orderingCompleted.Raise();
  if (LeaderboardCompetitorElement* player = _playerElement.Get()) player->SetElementMask(true);
}

void LeaderboardCompetitorsFrame::OnCompetitorElementSentToTop(LeaderboardCompetitorElement& element) {
  const std::int32_t rank = element.Position() - RowCount();
  if (_database) {
    element.SetData(_database->GetName(element.IsPlayer()), rank, _database->GetFlag(element.IsPlayer()));
  } else {
    element.SetData("", rank, {});
  }
}

// A climb can leave rows on other slots than their index; this restores the top-to-bottom order by
// which SetCompetitors counts ranks.
void LeaderboardCompetitorsFrame::Reset() {
  for (auto& element : _competitorElements)
    if (element) element->Reset();
}

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
