#pragma once
// game/screens/CurrencyElement.h — the currency bar: the player's money, counted smoothly to every
// new amount, shaken when something cannot be afforded, and slid to either side of the screen.
//
// The amount is the player data's "CurrencyAmount" stat; the bar listens to that stat's Changed.
// Each change counts the text over 1 s to the stored amount, so the bar always ends on what is saved.
//
// Design decisions:
// - A change that arrives while a count runs continues from the number on screen, not from the
//   amount the previous count started at, so the bar never shows an amount the player did not have.
// - The insufficient-funds notification belongs to the game flow, which this module does not know;
//   the flow hands the sink of its event in once per run with SetInsufficientFundSource, and every
//   bar that starts afterwards in that run connects to it and shakes on it.
//
// JSON: { "type": "CurrencyElement", "currencyText": "@text", "coinContainer": "@container",
//         "tweenLeftParent": "@left", "tweenRightParent": "@right", "coinBarPos": 0 }
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/screens/CoinBarPos.h"

namespace VelStats {
class BaseStat;
}

namespace Game::Scripts {

class CurrencyElement : public engine::Component {
 public:
  static constexpr float CountTime = 1.0f;
  static constexpr float ShakeAngle = 5.0f;
  static constexpr float ShakeLoopTime = 0.1f;
  static constexpr int ShakeLoops = 3;
  static constexpr float SlideDistance = 300.0f;
  static constexpr float SlideTime = 0.75f;
  static constexpr float SlideSettleDelay = 0.1f;

  // Where this run hears that the player cannot afford something; bars that start later connect.
  static void SetInsufficientFundSource(engine::Sink<> source);

  void ShakeElement();
  void TweenLeftCoinView();
  void TweenRightCoinView();

  CoinBarPos GetCoinBarPos() const { return _coinBarPos; }
  std::int32_t CurrentCoin() const { return _currentCoin; }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCurrencyChanged();
  void ShowAmount(std::int32_t amount);
  void Slide(CoinBarPos side, float distance, engine::Ease ease, engine::Ref<engine::GameObject> restingPoint);

  engine::Ref<engine::Text> _currencyText;
  engine::Ref<engine::GameObject> _coinContainer;
  engine::Ref<engine::GameObject> _tweenLeftParent;
  engine::Ref<engine::GameObject> _tweenRightParent;
  CoinBarPos _coinBarPos = CoinBarPos::None;
  std::int32_t _currentCoin = 0;

  engine::TweenHandle _countTween;
  std::weak_ptr<VelStats::BaseStat> _currencyStat;  // the stat object may be replaced by a reload
  engine::HandlerId _currencyChangedId = 0;
  engine::Connection _insufficientFunds;
};

}  // namespace Game::Scripts
