#pragma once
// game/leaderboard/LeaderboardCompetitorElement.h — one row of the leaderboard: name, "#rank",
// flag, background and the frame that marks the player's row.
//
// A row can count its rank up or down, and can travel down at a constant speed; when it reaches
// the lower bound of its band it jumps to the top (keeping the overshoot) and raises SentToTop so
// that its owner can give it a new competitor.
//
// JSON: { "type": "LeaderboardCompetitorElement", "playerNameText": "@name",
//         "playerPositionText": "@rank", "background": "@bg", "outerFrame": "@frame",
//         "countryFlag": "@flag", "selfRectTransform": "@row",
//         "outerFrameForFirstPosition": { "color": [...] },
//         "outerFrameForNonFirstPosition": { "color": [...] } }
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/leaderboard/CountryFlag.h"
#include "game/leaderboard/ImageLook.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Protokit::TarvoFakeLeaderboard::UI {

class LeaderboardCompetitorElement : public engine::Component {
 public:
  engine::Event<LeaderboardCompetitorElement&>& SentToTop() { return _sentToTop; }

  void SetData(const std::string& competitorName, std::int32_t competitorPosition,
               const Game::Scripts::Models::Leaderboards::CountryFlag& competitorFlag);
  // The player's row counts to the new rank over the duration; any other row jumps to it.
  void UpdatePosition(std::int32_t newPosition, float duration);
  void SetIsPlayer(bool isPlayer);
  // Open: the row's images are clipped by the table's mask; closed: drawn over it.
  void SetElementMask(bool isOpen);
  void SetOuterFrame(bool isFirstPosition);
  // Travels moveAmount down over duration seconds (> 0), wrapping from lower to upper bound.
  void StartMoving(float moveAmount, float duration, float lowerBoundYAxisPosition, float upperBoundYAxisPosition);
  // Back to the authored place; a travel under way stops.
  void Reset();

  std::int32_t Position() const { return _position; }
  bool IsPlayer() const { return _isPlayer; }
  bool IsMoving() const { return _isMoving; }
  engine::RectTransform* SelfRectTransform() const { return _selfRectTransform.Get(); }
  const std::string& ShownName() const;
  const std::string& ShownPosition() const;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowPosition(std::int32_t position);
  void Move(float deltaTime);
  void CheckLowerBound();

  engine::Ref<engine::Text> _playerNameText;
  engine::Ref<engine::Text> _playerPositionText;
  engine::Ref<engine::Image> _background;
  engine::Ref<engine::Image> _outerFrame;
  engine::Ref<engine::Image> _countryFlag;
  engine::Ref<engine::RectTransform> _selfRectTransform;
  ImageLook _outerFrameForFirstPosition;
  ImageLook _outerFrameForNonFirstPosition;

  engine::Event<LeaderboardCompetitorElement&> _sentToTop;
  engine::TweenHandle _positionTween;
  glm::vec2 _initialAnchorPosition{0.0f};
  bool _isMoving = false;
  float _lowerBoundYAxisPosition = 0.0f;
  float _upperBoundYAxisPosition = 0.0f;
  float _moveSpeed = 0.0f;         // units per second
  float _targetedMoveTime = 0.0f;  // seconds
  float _totalMoveTime = 0.0f;     // seconds travelled so far
  std::int32_t _position = 0;
  bool _isPlayer = false;
};

}  // namespace Protokit::TarvoFakeLeaderboard::UI
