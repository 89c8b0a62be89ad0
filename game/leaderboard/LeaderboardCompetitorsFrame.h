#pragma once
// game/leaderboard/LeaderboardCompetitorsFrame.h — the visible rows of the table and the climb.
//
// The rows show consecutive ranks around the player. During a climb the player's row stays in
// place, grows, counts its rank down and shrinks back, while every other row travels down through
// a band of five row pitches and wraps to the top, picking up a new competitor each time it does.
// A row that must end on the far side of the player travels one pitch more and gains one rank,
// because the player has passed it; so every row ends on a slot with consecutive ranks again.
//
// JSON: { "type": "LeaderboardCompetitorsFrame", "database": "@db", "selfRectTransform": "@frame",
//         "competitorElements": ["@row0", "@row1", "@row2", "@row3", "@row4"] }
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
}
namespace Protokit::TarvoFakeLeaderboard::UI {
class LeaderboardCompetitorElement;
}

namespace Protokit::TarvoFakeLeaderboard::Scripts {

class LeaderboardDatabase;

class LeaderboardCompetitorsFrame : public engine::Component {
 public:
  static constexpr float CompetitorElementScaleAmount = 1.1f;
  static constexpr float CompetitorElementScaleTime = 0.5f;
  static constexpr float CompetitorElementHeight = 47.0f;
  static constexpr float GapBetweenCompetitorElements = 8.5f;
  static constexpr float OneUnitMovementAmount = 55.5f;         // one row pitch: height plus gap
  static constexpr float BottomToTopTransferringGap = 138.75f;  // band bounds: ±2.5 pitches
  static constexpr float CompetitorElementCountAboveTheFirstPosition = 1.0f;

  LeaderboardCompetitorsFrame() = default;
  ~LeaderboardCompetitorsFrame() override;

  engine::Event<>& OrderingCompleted() { return _orderingCompleted; }

  void UpdateProgress(std::int32_t playerCurrentPosition, float movementTime, std::int32_t progressAmount);
  // Fills the rows for a player at that rank who is about to gain progressAmount places.
  void SetCompetitors(std::int32_t playerCurrentPosition, std::int32_t progressAmount);
  void ReorderCompetitors(std::function<void()> onSequenceCompleted);
  void Reset();

  // Rows travel one pitch per place gained when the frame holds five rows.
  float MovementAmount() const;
  // 1 for a row that must pass the player's slot to reach its place, else 0.
  std::int32_t GetCompetitorCycleMarginToPlayer(std::int32_t index) const;

  void SetReorderingTime(float seconds) { _reorderingTime = seconds; }
  void SetProgressAmount(std::int32_t progressAmount) { _progressAmount = progressAmount; }
  float ReorderingTime() const { return _reorderingTime; }
  std::int32_t ProgressAmount() const { return _progressAmount; }
  std::int32_t PlayerNewPosition() const { return _playerNewPosition; }
  std::int32_t PlayerArrayPosition() const { return _playerArrayPosition; }
  UI::LeaderboardCompetitorElement* PlayerElement() const { return _playerElement.Get(); }
  const std::vector<engine::Ref<UI::LeaderboardCompetitorElement>>& CompetitorElements() const {
    return _competitorElements;
  }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t RowCount() const { return static_cast<std::int32_t>(_competitorElements.size()); }
  void StartCompetitorsMoving();
  void FinishOrdering();
  void OnCompetitorElementSentToTop(UI::LeaderboardCompetitorElement& element);
  void UnsubscribeFromRows();

  engine::Event<> _orderingCompleted;
  engine::Ref<LeaderboardDatabase> _database;
  engine::Ref<engine::RectTransform> _selfRectTransform;
  std::vector<engine::Ref<UI::LeaderboardCompetitorElement>> _competitorElements;  // top to bottom
  // Not Connections: a row may be freed before the frame when the scene is torn down, so each
  // handler is removed only while its row is still there.
  std::vector<std::pair<engine::Ref<UI::LeaderboardCompetitorElement>, engine::HandlerId>> _sentToTopHandlers;
  engine::Ref<UI::LeaderboardCompetitorElement> _playerElement;
  engine::SequenceHandle _sequence;
  float _reorderingTime = 0.0f;
  std::int32_t _progressAmount = 0;
  std::int32_t _playerNewPosition = 0;
  std::int32_t _playerArrayPosition = 0;
  bool _isActiveSort = false;  // kept for the authored data; nothing reads it
};

}  // namespace Protokit::TarvoFakeLeaderboard::Scripts
