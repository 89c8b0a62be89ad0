/*
 * Keeps a displayed amount, _currentCoin, that trails the stored currency. Start shows the stored
 * value at once and subscribes to the stat; each change then runs OnCurrencyChanged, which counts
 * the number and text towards the new value. Shaking and sliding both animate the coin container
 * and leave the amount alone. OnDestroy undoes the subscriptions, whose handlers capture this.
 */
#include "game/screens/CurrencyElement.h"

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"
#include "game/stats/player/PlayerData.h"
#include "game/stats/player/StatKeys.h"
#include "numbers/KiloFormatter.h"

namespace Game::Scripts {
namespace {

// Handed in by the flow for the current Runtime only.
struct InsufficientFundSource {
  std::optional<engine::Sink<>> sink;
};

std::shared_ptr<VelStats::BaseStat> CurrencyStat() {
  for (const auto& entry : PlayerData::Stats().Entries())
    if (entry.key == StatKeys::CurrencyAmount) return entry.stat;
  return nullptr;
}

}  // namespace

void CurrencyElement::SetInsufficientFundSource(engine::Sink<> source) {
  // The sink is kept as a service of the current Runtime rather than in a static, so it does not
  // carry over into the next run.
  engine::Runtime::Current().Service<InsufficientFundSource>().sink = source;
}

void CurrencyElement::ReadFields(engine::FieldReader& fields) {
  fields.Ref("currencyText", _currencyText);
  fields.Ref("coinContainer", _coinContainer);
  fields.Ref("tweenLeftParent", _tweenLeftParent);
  fields.Ref("tweenRightParent", _tweenRightParent);
  fields.Field("coinBarPos", _coinBarPos);
}

void CurrencyElement::Start() {
  _currentCoin = PlayerData::Instance().CurrencyAmount();
  ShowAmount(_currentCoin);
  if (auto stat = CurrencyStat()) {
    // Held weakly along with the handler id, so OnDestroy unsubscribes from the very stat object
    // it subscribed to, and skips that step if the object is gone.
    _currencyStat = stat;
    _currencyChangedId = stat->Changed().Subscribe([this] { OnCurrencyChanged(); });
  }
  if (const auto* source = engine::Runtime::Current().FindService<InsufficientFundSource>(); source && source->sink)
    _insufficientFunds = source->sink->Connect([this] { ShakeElement(); });
}

void CurrencyElement::OnDestroy() {
  if (auto stat = _currencyStat.lock()) stat->Changed().Unsubscribe(_currencyChangedId);
  _currencyStat.reset();
  _insufficientFunds.Reset();
}

void CurrencyElement::ShowAmount(std::int32_t amount) {
  if (_currencyText) _currencyText->SetText(numbers::KiloFormatter::KiloFormat(amount));
}

void CurrencyElement::OnCurrencyChanged() {
  // Two counts would fight over the text; the newer one takes over from what is on screen.
  if (_countTween) _countTween->Kill();
  // The count starts from the displayed number: if 150 is on screen during a count from 100 to 200
  // and the stored amount becomes 300, the new count runs from 150 to 300.
  _countTween = engine::tweens::ToInt([this] { return _currentCoin; },
                                      [this](int value) {
                                        _currentCoin = value;
                                        ShowAmount(value);
                                      },
                                      PlayerData::Instance().CurrencyAmount(), CountTime);
  _countTween->SetLink(GetGameObject());
  engine::Ref<CurrencyElement> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(CountTime, [self] {
    if (self) self->_currentCoin = PlayerData::Instance().CurrencyAmount();
  });
}

void CurrencyElement::ShakeElement() {
  if (!_coinContainer) return;
  engine::Transform& container = _coinContainer->GetTransform();
  // Ending earlier tweens on the container and resetting its rotation gives repeated shakes the
  // same starting pose, so tilts do not add up.
  engine::tweens::Kill(&container, true);
  container.SetLocalRotation(glm::quat(1, 0, 0, 0));
  container.SetLocalEulerAngles(glm::vec3(0, 0, ShakeAngle));
  // Three loops of 0.1 s, each swinging from +5 to -5 degrees and jumping back, make a shake of
  // 0.3 s. The completion handler then straightens the container, which would otherwise stay
  // tilted.
  engine::tweens::LocalRotate(container, glm::vec3(0, 0, -ShakeAngle), ShakeLoopTime)
      ->SetLoops(ShakeLoops, engine::LoopType::Restart)
      .OnComplete([&container] { container.SetLocalRotation(glm::quat(1, 0, 0, 0)); });
}

void CurrencyElement::TweenLeftCoinView() {
  Slide(CoinBarPos::CoinBarLeft, -SlideDistance, engine::Ease::OutBack, _tweenLeftParent);
}

void CurrencyElement::TweenRightCoinView() {
  Slide(CoinBarPos::CoinBarRight, SlideDistance, engine::Ease::InBack, _tweenRightParent);
}

void CurrencyElement::Slide(CoinBarPos side, float distance, engine::Ease ease,
                            engine::Ref<engine::GameObject> restingPoint) {
  // The distance is relative to the current x, so sliding twice to the same side would push the
  // bar a further 300 units out. The side is recorded before the slide ends, which makes a
  // repeated call during the movement a no-op too.
  if (_coinBarPos == side || !_coinContainer) return;
  _coinBarPos = side;
  engine::Transform& container = _coinContainer->GetTransform();
  engine::Ref<engine::GameObject> containerObject = _coinContainer;
  engine::tweens::LocalMoveX(container, container.LocalPosition().x + distance, SlideTime)
      ->SetSnapping(true)
      .SetEase(ease)
      .OnComplete([containerObject, restingPoint] {
        // The relative slide only approximates the goal; after a short pause the container is put
        // exactly on its resting point. The callbacks hold Refs, so either object may vanish in
        // the meantime.
        TarvoCoroutine::CoroutineController::DoAfterGivenTime(SlideSettleDelay, [containerObject, restingPoint] {
          if (containerObject && restingPoint)
            containerObject->GetTransform().SetPosition(restingPoint->GetTransform().Position());
        });
      });
}

}  // namespace Game::Scripts
