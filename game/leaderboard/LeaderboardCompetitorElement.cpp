/*
 * Keeps one table row's texts, flag and frame up to date and moves the row down the screen.
 * SetData fills the row, SetIsPlayer decides how it later behaves, and UpdatePosition changes its
 * rank. StartMoving only records speed, bounds and time; Update then does the travel frame by
 * frame through Move and CheckLowerBound, which work on the same anchored position. Missing texts
 * and images are skipped, so a partly wired row shows what it has.
 */
#include "game/leaderboard/LeaderboardCompetitorElement.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Protokit::TarvoFakeLeaderboard::UI {

namespace {
// Has to outlive the calls, because the Shown getters return it by reference when a text is
// missing.
const std::string NoText;
}

void LeaderboardCompetitorElement::ReadFields(engine::FieldReader& fields) {
  fields.Ref("playerNameText", _playerNameText);
  fields.Ref("playerPositionText", _playerPositionText);
  fields.Ref("background", _background);
  fields.Ref("outerFrame", _outerFrame);
  fields.Ref("countryFlag", _countryFlag);
  fields.Ref("selfRectTransform", _selfRectTransform);
  fields.Field("outerFrameForFirstPosition", _outerFrameForFirstPosition);
  fields.Field("outerFrameForNonFirstPosition", _outerFrameForNonFirstPosition);
}

void LeaderboardCompetitorElement::Awake() {
  // Read before the reference below is replaced; Reset puts the row back at this place, or at (0,
  // 0) when nothing was authored.
  if (_selfRectTransform) _initialAnchorPosition = _selfRectTransform->AnchoredPosition();
  // Travel always moves this row itself, whatever the template pointed at.
  _selfRectTransform = GetGameObject().GetComponent<engine::RectTransform>();
  if (!_selfRectTransform) {
    engine::log::Error("[LeaderboardCompetitorElement] : row \"" + GetGameObject().Name() +
                       "\" has no RectTransform; it will not move");
  }
}

const std::string& LeaderboardCompetitorElement::ShownName() const {
  return _playerNameText ? _playerNameText->GetText() : NoText;
}

const std::string& LeaderboardCompetitorElement::ShownPosition() const {
  return _playerPositionText ? _playerPositionText->GetText() : NoText;
}

void LeaderboardCompetitorElement::ShowPosition(std::int32_t position) {
  if (_playerPositionText) _playerPositionText->SetText("#" + std::to_string(position));
}

void LeaderboardCompetitorElement::SetData(const std::string& competitorName, std::int32_t competitorPosition,
                                           const Game::Scripts::Models::Leaderboards::CountryFlag& competitorFlag) {
  _position = competitorPosition;
  if (_playerNameText) _playerNameText->SetText(competitorName);
  if (_countryFlag) competitorFlag.ApplyTo(*_countryFlag);
  ShowPosition(competitorPosition);
}

void LeaderboardCompetitorElement::UpdatePosition(std::int32_t newPosition, float duration) {
  // A count still running would keep writing its own ranks over the new one.
  if (_positionTween) _positionTween->Kill();
  if (!_isPlayer) {
    _position = newPosition;
    ShowPosition(newPosition);
    return;
  }
  // Goes through _position, so Position() gives the rank shown at that moment while the count
  // runs, not the final one.
  _positionTween = engine::tweens::ToInt([this] { return _position; },
                                         [this](int value) {
                                           _position = value;
                                           ShowPosition(value);
                                         },
                                         newPosition, duration);
  _positionTween->SetEase(engine::Ease::Linear).SetLink(GetGameObject());
}

void LeaderboardCompetitorElement::SetIsPlayer(bool isPlayer) {
  SetElementMask(!isPlayer);
  _isPlayer = isPlayer;
}

void LeaderboardCompetitorElement::SetElementMask(bool isOpen) {
  if (_background) _background->SetMaskable(isOpen);
  if (_outerFrame) _outerFrame->SetMaskable(isOpen);
}

// Reads _isPlayer, so SetIsPlayer has to come first; other rows hide the frame object.
void LeaderboardCompetitorElement::SetOuterFrame(bool isFirstPosition) {
  if (!_outerFrame) return;
  _outerFrame->GetGameObject().SetActive(_isPlayer);
  if (!_isPlayer) return;
  (isFirstPosition ? _outerFrameForFirstPosition : _outerFrameForNonFirstPosition).ApplyTo(*_outerFrame);
}

void LeaderboardCompetitorElement::StartMoving(float moveAmount, float duration, float lowerBoundYAxisPosition,
                                               float upperBoundYAxisPosition) {
  // The negated test also refuses NaN. It runs before any field is written, so a throw leaves a
  // running travel as it was.
  if (!(duration > 0.0f) || !std::isfinite(duration)) {
    throw std::invalid_argument("LeaderboardCompetitorElement::StartMoving needs a duration above 0");
  }
  _lowerBoundYAxisPosition = lowerBoundYAxisPosition;
  _upperBoundYAxisPosition = upperBoundYAxisPosition;
  _targetedMoveTime = duration;
  _totalMoveTime = 0.0f;
  _moveSpeed = moveAmount / duration;
  _isMoving = true;
}

void LeaderboardCompetitorElement::Reset() {
  _isMoving = false;
  _totalMoveTime = 0.0f;
  if (_selfRectTransform) _selfRectTransform->SetAnchoredPosition(_initialAnchorPosition);
}

void LeaderboardCompetitorElement::Update() {
  if (!_isMoving || !_selfRectTransform) return;
  if (_targetedMoveTime > _totalMoveTime) {
    const float deltaTime = engine::Time::DeltaTime();
    // Added before Move, which works out the overshoot from the new total. The end is noticed one
    // frame after the last step, so IsMoving() stays true until then.
    _totalMoveTime += deltaTime;
    Move(deltaTime);
    CheckLowerBound();
  } else {
    _isMoving = false;
    _totalMoveTime = 0.0f;
    SetElementMask(true);
  }
}

void LeaderboardCompetitorElement::Move(float deltaTime) {
  // The last step is cut short by the overshoot, so the row travels exactly its amount whatever
  // the frame times were.
  float stepTime = deltaTime;
  // With 0.9 of 1 second done and a 0.3 second frame, the total is 1.2, the overshoot 0.2 and the
  // step 0.1.
  const float overshoot = _totalMoveTime - _targetedMoveTime;
  if (overshoot > 0.0f) stepTime -= overshoot;
  const float y = _selfRectTransform->AnchoredPosition().y;
  _selfRectTransform->SetAnchoredPosition({0.0f, y - stepTime * _moveSpeed});
}

void LeaderboardCompetitorElement::CheckLowerBound() {
  const float y = _selfRectTransform->AnchoredPosition().y;
  if (y > _lowerBoundYAxisPosition) return;
  // With bounds of -138.75 and 138.75, a row at -140 is 1.25 too low and lands at 137.5. The event
  // comes last, so its handlers find the row already at the top.
  _selfRectTransform->SetAnchoredPosition({0.0f, _upperBoundYAxisPosition - (_lowerBoundYAxisPosition - y)});
  _sentToTop.Raise(*this);
}

}  // namespace Protokit::TarvoFakeLeaderboard::UI
