/*
 * Runs the end-of-level reward screen, from showing the earned coins to crediting them. Open
 * checks the parameters, wires the layout once through BuildPanel and refreshes it through
 * UpdatePanel; the top area then drops, the shrunken elements grow and interaction is switched on.
 * With ads available, the gauge keeps rewriting _resultEarnedAmount, the amount that Exit later
 * credits. Claiming or rejecting locks the panel first, then counts the text down and exits.
 * OnClosed puts scales and positions back so that the next opening can animate again.
 */
#include "game/screens/GameOverPanel.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "foundation/routines/CoroutineController.h"
#include "game/stats/player/PlayerData.h"
#include "numbers/KiloFormatter.h"

namespace Game::Scripts {
namespace {

// The top area's parking place above its resting height of 0; OnClosed puts it back here so that
// DropTopArea has a way to fall.
constexpr glm::vec2 TopAreaRaisedPosition{0.0f, 225.0f};
constexpr float RejectButtonDelay = 2.0f;
constexpr float RejectButtonScaleTime = 0.25f;
constexpr float GaugeSweepTime = 0.6f;
constexpr float CountTime = 1.0f;
constexpr float CompletionDelay = 1.0f;
constexpr float EmojiSpinTime = 5.0f;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
  if (component) component->GetGameObject().SetActive(active);
}

void SetAnchoredPosition(engine::RectTransform* rect, glm::vec2 position) {
  if (rect != nullptr) rect->SetAnchoredPosition(position);
}

}  // namespace

// --- editor fields ---

void GameOverPanel::AdGroup::ReadFields(engine::FieldReader& f) {
  f.Ref("multiplierArea", MultiplierArea);
  f.Ref("earnedAmountArea", EarnedAmountArea);
  f.Ref("groupMainObject", GroupMainObject);
  f.Ref("earnedAmountText", EarnedAmountText);
  f.Ref("claimButton", ClaimButton);
  f.Ref("multiplierGauge", MultiplierGauge);
  f.Ref("multiplierGaugeStartPos", MultiplierGaugeStartPos);
  f.Ref("multiplierGaugeEndPos", MultiplierGaugeEndPos);
  f.Ref("initialCoinTransform", InitialCoinTransform);
}

void GameOverPanel::NonAdGroup::ReadFields(engine::FieldReader& f) {
  f.Ref("earnedAmountArea", EarnedAmountArea);
  f.Ref("groupMainObject", GroupMainObject);
  f.Ref("claimButton", ClaimButton);
  f.Ref("earnedAmountText", EarnedAmountText);
  f.Ref("initialCoinTransform", InitialCoinTransform);
}

void GameOverPanel::MultiplierField::ReadFields(engine::FieldReader& f) {
  f.Ref("field", Field);
  f.Ref("fieldText", FieldText);
  f.Field("multiplierValue", MultiplierValue);
}

void GameOverPanel::ReadFields(engine::FieldReader& f) {
  f.Field("victoryEmoji", _victoryEmoji);
  f.Field("defeatEmoji", _defeatEmoji);
  f.Field("multiplierFields", _multiplierFields);
  f.Ref("topArea", _topArea);
  f.Ref("currencyElement", _currencyElement);
  f.Ref("emojiArea", _emojiArea);
  f.Ref("levelCompleteMessage", _levelCompleteMessage);
  f.Ref("emojiBackground", _emojiBackground);
  f.Ref("emojiImage", _emojiImage);
  f.Ref("movingCoin", _movingCoin);
  f.Ref("rejectButton", _rejectButton);
  f.Ref("multipliedAmountText", _multipliedAmountText);
  f.Field("uiGroupWithAd", _uiGroupWithAd);
  f.Field("uiGroupWithNoAd", _uiGroupWithNoAd);
  f.Ref("leaderboardTableElement", _leaderboardTableElement);
  f.Field("isLeaderboardActive", _isLeaderboardActive);
  f.Field("adsAvailable", _adsAvailable);
}

// --- properties ---

ILeaderboardTableElement* GameOverPanel::LeaderboardTableElement() const {
  return _leaderboardTableElement ? _leaderboardTableElement->GetComponent<ILeaderboardTableElement>() : nullptr;
}

// Sets the number and its label together, so the label matches the amount that Exit will credit.
void GameOverPanel::SetResultEarnedAmount(std::int32_t value) {
  _resultEarnedAmount = value;
  if (_multipliedAmountText) _multipliedAmountText->SetText(numbers::KiloFormatter::KiloFormat(value));
}

void GameOverPanel::UpdateMultiplierElement() {
  if (_adsAvailable) StartGauge();
}

void GameOverPanel::UpdateLeaderboard() {
  if (ILeaderboardTableElement* table = LeaderboardTableElement()) table->UpdateLeaderboard();
}

// --- opening and closing ---

void GameOverPanel::Open(TarvoNavigation::Models::PanelParamsPtr panelParams) {
  // The cast gives null both for missing parameters and for those of another panel; either way
  // nothing is opened.
  auto params = std::dynamic_pointer_cast<GameOverPanelParams>(panelParams);
  if (!params) {
    _log.Debug("Panel params required for opening the GameOverPanel.");
    return;
  }
  // The marker value is replaced by 10 or 20 coins. The result is written into the shared
  // parameters, so every later step, and whoever else holds the object, sees the same amount.
  if (params->EarnedCoin == GameOverPanelParams::RandomEarnedCoin)
    params->EarnedCoin = std::uniform_int_distribution<std::int32_t>(1, 2)(engine::Random::Generator("rewards")) * 10;
  _params = params;
  // Building subscribes click handlers and fills the shrink list, so doing it on every opening
  // would make one click run its handler several times.
  if (_isFirstOpen) {
    BuildPanel();
    _isFirstOpen = false;
  }
  UpdatePanel();
  PanelView::Open(std::move(panelParams));
}

void GameOverPanel::Close() {
  PanelView::Close();
  OnClosed();
}

void GameOverPanel::OnClosed() {
  PanelView::OnClosed();
  if (_showsLeaderboard)
    if (ILeaderboardTableElement* table = LeaderboardTableElement()) table->ResetCompetitorsFrame();
  // The same elements were scaled up by ExpandShrinkedElements; back at zero, they can grow again
  // next time.
  for (auto& element : _shrinkedElements)
    if (element) element->GetTransform().SetLocalScale(glm::vec3(0.0f));
  SetAnchoredPosition(_topArea.Get(), TopAreaRaisedPosition);
}

// --- building ---

void GameOverPanel::ShrinkList(engine::Transform& element) {
  element.SetLocalScale(glm::vec3(0.0f));
  // Remembers the object for the later expansion and for the reset in OnClosed, so an element
  // needs to pass through here just once.
  _shrinkedElements.emplace_back(&element.GetGameObject());
}

void GameOverPanel::ShrinkList(const engine::Ref<engine::RectTransform>& element) {
  if (element) ShrinkList(element->GetTransform());
}

void GameOverPanel::BuildPanel() {
  // Decided once, while building. Later code uses the table without a null check wherever this
  // flag is set, so the flag must stay false when the layout has no table.
  _showsLeaderboard = _isLeaderboardActive && LeaderboardTableElement() != nullptr;
  if (_isLeaderboardActive && !_showsLeaderboard)
    _log.Error("The leaderboard is switched on but the layout has no leaderboard table; showing the emoji.");
  if (_adsAvailable && _multiplierFields.empty())
    _log.Error("The ad layout has no multiplier fields; the plain amount is offered.");

  // 1. claim button
  _claimButton = _adsAvailable ? _uiGroupWithAd.ClaimButton : _uiGroupWithNoAd.ClaimButton;
  if (_claimButton) {
    // With ads, the main button requests the rewarded video instead of claiming straight away;
    // without them it claims directly.
    if (_adsAvailable) _claimButton->OnClick().Subscribe([this] { OnRewardedVideoRequested(); });
    else _claimButton->OnClick().Subscribe([this] { OnClaim(); });
    ShrinkList(_claimButton->GetTransform());
  }
  // 2. reject button
  if (_rejectButton) {
    _rejectButton->GetGameObject().SetActive(_adsAvailable);
    if (_adsAvailable) {
      _rejectButton->OnClick().Subscribe([this] { OnReject(); });
      // Scaled down by hand and kept out of the shrink list, because this button appears later
      // than the rest, through ShowRejectButtonLater.
      _rejectButton->GetTransform().SetLocalScale(glm::vec3(0.0f));
      // With a leaderboard, the wait starts after the table's animation instead, from DropTopArea.
      if (!_showsLeaderboard) ShowRejectButtonLater();
    }
  }
  // 3. layout group
  if (_adsAvailable) {
    ShrinkList(_uiGroupWithAd.MultiplierArea);
    ShrinkList(_uiGroupWithAd.EarnedAmountArea);
    SetActive(_uiGroupWithAd.GroupMainObject, true);
  } else {
    ShrinkList(_uiGroupWithNoAd.EarnedAmountArea);
    SetActive(_uiGroupWithNoAd.GroupMainObject, true);
  }
  // 4. currency element
  ShrinkList(_currencyElement);
  _earnedAmountText = _adsAvailable ? _uiGroupWithAd.EarnedAmountText : _uiGroupWithNoAd.EarnedAmountText;
  // 5. multiplier labels
  if (_adsAvailable)
    for (auto& field : _multiplierFields)
      if (field.FieldText) field.FieldText->SetText("x" + std::to_string(field.MultiplierValue));
  // 6. end message
  if (_levelCompleteMessage) ShrinkList(_levelCompleteMessage->GetTransform());
  // 7. emoji or leaderboard
  if (_showsLeaderboard) {
    SetAnchoredPosition(_leaderboardTableElement->GetComponent<engine::RectTransform>(),
                        _adsAvailable ? glm::vec2(0, 165) : glm::vec2(0, 50));
    _leaderboardTableElement->SetActive(true);
    LeaderboardTableElement()->Initialize();
  } else if (_emojiArea) {
    _emojiArea->SetAnchoredPosition(_adsAvailable ? glm::vec2(0, 150) : glm::vec2(0, 50));
    _emojiArea->GetGameObject().SetActive(true);
    ShrinkList(_emojiArea);
  }
  // 8. coin flight
  if (_movingCoin)
    _movingCoin->SetInitialTransform(_adsAvailable ? _uiGroupWithAd.InitialCoinTransform.Get()
                                                   : _uiGroupWithNoAd.InitialCoinTransform.Get());
}

// --- updating ---

void GameOverPanel::UpdatePanel() {
  // Buttons stay locked while the panel animates in; the end of the expansion unlocks them.
  SetPlayerInteraction(false);
  if (_earnedAmountText) _earnedAmountText->SetText("+" + std::to_string(_params->EarnedCoin));
  // Resets the result to the plain amount, so a multiplied value from the previous opening cannot
  // be carried over.
  SetResultEarnedAmount(_params->EarnedCoin);
  if (_levelCompleteMessage)
    _levelCompleteMessage->SetText(_params->IsSuccess
                                       ? fmt::format("LEVEL {0}\nCOMPLETED!", PlayerData::Instance().PlayerLevel())
                                       : std::string("TRY\nAGAIN"));
  // Locking the panel above has stopped the gauge, so it is started again here and sweeps during
  // the opening animation.
  if (_adsAvailable) StartGauge();
  if (_showsLeaderboard) LeaderboardTableElement()->UpdateLeaderboard();
  else UpdateEmoji(_params->IsSuccess);
  if (_adsAvailable) SetActive(_uiGroupWithAd.MultiplierArea, true);
  // Exit switched these objects off at the end of the previous round, so they are switched on
  // again.
  SetActive(_claimButton, true);
  // The no-ad layout has no use for the reject button: it stays off there.
  if (_adsAvailable) SetActive(_rejectButton, true);
  DropTopArea();
}

void GameOverPanel::UpdateEmoji(bool isSuccess) {
  SetActive(_emojiBackground, isSuccess);
  if (_emojiImage) _emojiImage->SetSprite(isSuccess ? _victoryEmoji : _defeatEmoji);
  if (!isSuccess || !_emojiBackground) return;
  // The spin loops forever, so the one from an earlier victory has to be ended before another
  // starts on the same object.
  if (_emojiBackgroundTweener) _emojiBackgroundTweener->Kill();
  engine::Transform& rays = _emojiBackground->GetTransform();
  rays.SetLocalRotation(glm::quat(1, 0, 0, 0));
  _emojiBackgroundTweener =
      engine::tweens::LocalRotate(rays, glm::vec3(0, 0, 360), EmojiSpinTime, engine::tweens::RotateMode::FastBeyond360);
  // Linear easing and a restart after exactly 360 degrees make the turns join without a visible
  // jump, one turn every 5 s.
  _emojiBackgroundTweener->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}

// Sequences the entrance. Without a leaderboard the elements expand as soon as the drop ends; with
// one, the table's update animation comes in between. If there is no top area to drop, the
// expansion starts at once and the table animation is skipped.
void GameOverPanel::DropTopArea() {
  if (!_topArea) {
    ExpandShrinkedElements();
    return;
  }
  engine::tweens::AnchorPosY(*_topArea, 0.0f, TopPanelDropTime)->SetEase(engine::Ease::InExpo).OnComplete([this] {
    if (!_showsLeaderboard) {
      ExpandShrinkedElements();
      return;
    }
    // The table calls back when its own animation is over, so the panel is held through a Ref in
    // case it has gone by then.
    LeaderboardTableElement()->PlayUpdateAnimation([self = engine::Ref<GameOverPanel>(this)] {
      if (!self) return;
      self->ShowRejectButtonLater();
      self->ExpandShrinkedElements();
    });
  });
}

void GameOverPanel::ShowRejectButtonLater() {
  if (!_rejectButton || !_adsAvailable) return;
  // Starts after 2 s and takes 0.25 s, so the button has its full size 2.25 s after this call.
  engine::tweens::Scale(_rejectButton->GetTransform(), 1.0f, RejectButtonScaleTime)->SetDelay(RejectButtonDelay);
}

void GameOverPanel::ExpandShrinkedElements() {
  for (auto& element : _shrinkedElements) {
    if (!element) continue;
    // The tweens share one duration, so they finish together. Each completion unlocks the panel;
    // the repeated calls set the same button state and put the gauge back at its start.
    engine::tweens::Scale(element->GetTransform(), 1.0f, ShrinkElementsExpansionTime)
        ->SetEase(engine::Ease::OutExpo)
        .OnComplete([this] { SetPlayerInteraction(true); });
  }
}

// --- interaction ---

void GameOverPanel::SetPlayerInteraction(bool on) {
  // The gauge is tied to the lock: stopping it freezes _resultEarnedAmount, so claiming works with
  // a value that no longer moves. Unlocking restarts the sweep from the beginning.
  if (_adsAvailable) on ? StartGauge() : StopGauge();
  if (_claimButton) _claimButton->SetInteractable(on);
  if (_rejectButton) _rejectButton->SetInteractable(on);
}

void GameOverPanel::StopGauge() {
  if (_gaugeTweener) _gaugeTweener->Kill();
}

void GameOverPanel::StartGauge() {
  // Ends the running sweep first, since two endless tweens would fight over the needle.
  StopGauge();
  engine::RectTransform* needle = _uiGroupWithAd.MultiplierGauge.Get();
  if (needle == nullptr || !_uiGroupWithAd.MultiplierGaugeStartPos || !_uiGroupWithAd.MultiplierGaugeEndPos) return;
  needle->SetAnchoredPosition(_uiGroupWithAd.MultiplierGaugeStartPos->AnchoredPosition());
  _gaugeTweener =
      engine::tweens::AnchorPos(*needle, _uiGroupWithAd.MultiplierGaugeEndPos->AnchoredPosition(), GaugeSweepTime);
  // The needle takes 0.6 s each way and turns round at both ends. Unscaled time keeps it moving
  // when the game's time scale is 0.
  _gaugeTweener->SetEase(engine::Ease::Linear)
      .SetSnapping(true)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(engine::TimeMode::Unscaled)
      .OnUpdate([this] { OnGaugeStep(); });
}

void GameOverPanel::OnGaugeStep() {
  engine::RectTransform* needle = _uiGroupWithAd.MultiplierGauge.Get();
  if (needle == nullptr || _multiplierFields.empty() || !_params) return;  // the gauge may run before any opening
  const float x = needle->GetTransform().Position().x;
  std::int32_t multiplier = _multiplierFields.back().MultiplierValue;
  // Picks the first field lying to the right of the needle, so the fields must be listed from left
  // to right. With fields at x = 100, 200 and 300 worth 2, 3 and 5, a needle at 150 selects 3; at
  // 350 none matches and the last value, 5, stays.
  for (const auto& field : _multiplierFields) {
    if (field.Field && field.Field->GetTransform().Position().x > x) {
      multiplier = field.MultiplierValue;
      break;
    }
  }
  // Multiplied in 64 bits before clamping, so a large reward cannot overflow. A multiplier of 3 on
  // 20 coins gives 60.
  SetResultEarnedAmount(ClampToInt(std::int64_t{multiplier} * _params->EarnedCoin));
}

void GameOverPanel::OnClaim() {
  // Locking comes first: it stops the gauge, so the count-down and Exit below use the same amount.
  SetPlayerInteraction(false);
  CountText(_earnedAmountText.Get(), _resultEarnedAmount, 0, "");
  Exit();
}

void GameOverPanel::OnReject() {
  SetPlayerInteraction(false);
  // Discards what the gauge last wrote: with 20 coins earned and 60 on the label, the result goes
  // back to 20 before it is counted down and credited.
  SetResultEarnedAmount(_params->EarnedCoin);
  CountText(_earnedAmountText.Get(), _resultEarnedAmount, 0, "");
  Exit();
}

void GameOverPanel::CountText(engine::Text* text, std::int32_t from, std::int32_t to, std::string prefix,
                              std::function<void()> onComplete) {
  // Without a text nothing runs, and onComplete is not called either.
  if (text == nullptr) return;
  engine::Ref<engine::Text> target(text);
  // The start value is the number passed in, not one parsed from the label, whose text may be
  // shortened or prefixed. The setter and the link both cover a text that disappears during the
  // count.
  auto tween = engine::tweens::ToInt([from] { return from; },
                                     [target, prefix = std::move(prefix)](int value) {
                                       if (target) target->SetText(prefix + numbers::KiloFormatter::KiloFormat(value));
                                     },
                                     to, CountTime);
  tween->SetEase(engine::Ease::OutCubic).SetUpdate(engine::TimeMode::Unscaled).SetLink(text->GetGameObject());
  if (onComplete) tween->OnComplete(std::move(onComplete));
}

void GameOverPanel::Exit(std::function<void()> onExit) {
  if (_adsAvailable) SetActive(_uiGroupWithAd.MultiplierArea, false);
  SetActive(_claimButton, false);
  SetActive(_rejectButton, false);

  // The amount and parameters are copied into the callbacks, because the coin flight ends later
  // and the members may have changed by then.
  const std::int32_t amount = _resultEarnedAmount;
  GameOverPanelParamsPtr params = _params;
  auto credit = [amount] {
    PlayerData& data = PlayerData::Instance();
    // The balance is read when the credit runs, not when the exit begins, so a change made in
    // between is kept. The 64-bit sum is clamped, so a nearly full balance stops at the 32-bit
    // maximum.
    data.SetCurrencyAmount(ClampToInt(std::int64_t{data.CurrencyAmount()} + amount));
  };
  auto complete = [params, onExit = std::move(onExit)] {
    // Completion waits another second of scaled time, then runs onExit before the OnCompleted of
    // the parameters. Neither callback touches the panel itself.
    TarvoCoroutine::CoroutineController::DoAfterGivenTime(
        CompletionDelay,
        [params, onExit] {
          if (onExit) onExit();
          if (params && params->OnCompleted) params->OnCompleted();
        },
        std::nullopt, TarvoCoroutine::IfExists::Refuse, engine::TimeMode::Scaled);
  };
  if (_movingCoin) {
    // The coin animator receives both steps, so crediting and completion follow its flight.
    _movingCoin->Move(std::move(credit), std::move(complete));
    return;
  }
  _log.Error("No coin animator in the layout; the coins are credited without their flight.");
  // Without an animator the coins are credited on the spot, and completion still follows after its
  // usual delay, so the player loses nothing.
  credit();
  complete();
}

}  // namespace Game::Scripts
