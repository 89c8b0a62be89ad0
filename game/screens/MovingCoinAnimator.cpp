/*
 * Runs each coin through a chain of tweens in which the end of one step starts the next: Move
 * resets the coins and stores the callbacks, Burst scatters, Fly heads for the target and Arrive
 * hides the coin. Only the index travels along the chain, so each step looks its coin up again and
 * can notice that it has gone. The two callbacks are shared by the whole flight and are picked by
 * index, not by which coin really lands first.
 */
#include "game/screens/MovingCoinAnimator.h"

#include <utility>

#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts {
namespace {

constexpr float BurstTime = 0.5f;
constexpr float BurstStagger = 0.05f;
constexpr float FlightDelay = 0.2f;
constexpr int BurstSpread = 150;  // burst offsets lie in [-150, 150)

}  // namespace

void MovingCoinAnimator::ReadFields(engine::FieldReader& fields) {
  fields.RefList("coins", _coins);
  fields.Ref("targetPosition", _targetPosition);
}

void MovingCoinAnimator::Start() {
  for (auto& coin : _coins)
    if (coin) coin->SetActive(false);
}

void MovingCoinAnimator::SetTargetPosition(const engine::Transform& target) {
  if (_targetPosition) _targetPosition->GetTransform().SetPosition(target.Position());
}

void MovingCoinAnimator::Move(Callback onFirstCoinCollected, Callback onLastCoinCollected) {
  for (auto& coin : _coins) {
    if (!coin) continue;
    engine::Transform& t = coin->GetTransform();
    // Tweens left from an earlier flight would pull the coin away from the position and scale set
    // next.
    engine::tweens::Kill(&t);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
  }
  if (_initialTransform) GetTransform().SetPosition(_initialTransform->GetTransform().Position());
  _firstCoinCollected = std::move(onFirstCoinCollected);
  _lastCoinCollected = std::move(onLastCoinCollected);

  // The members are emptied before either callback runs, so a callback that calls Move again
  // stores its own pair without disturbing the one being called.
  if (_coins.empty()) {
    Callback first = std::exchange(_firstCoinCollected, nullptr);
    Callback last = std::exchange(_lastCoinCollected, nullptr);
    if (first) first();
    if (last) last();
    return;
  }
  for (std::size_t i = 0; i < _coins.size(); ++i) Burst(i);
}

void MovingCoinAnimator::Burst(std::size_t index) {
  engine::GameObject* coin = _coins[index].Get();
  if (coin == nullptr) {
    Arrive(index);  // a coin that is gone still counts, so the callbacks come
    return;
  }
  coin->SetActive(true);
  // This distribution includes both of its ends, so the largest offset is 149.
  std::uniform_int_distribution<int> offset(-BurstSpread, BurstSpread - 1);
  const glm::vec3 burstTo(static_cast<float>(offset(engine::Random::Generator("coins"))),
                          static_cast<float>(offset(engine::Random::Generator("coins"))), 0.0f);
  engine::tweens::LocalMove(coin->GetTransform(), burstTo, BurstTime)
      ->SetDelay(BurstStagger * static_cast<float>(index + 1))
      .OnComplete([this, index] { Fly(index); });
}

void MovingCoinAnimator::Fly(std::size_t index) {
  engine::GameObject* coin = _coins[index].Get();
  if (coin == nullptr) return;
  // Set again for each coin, so a value written to this public field from outside does not change
  // the flight time.
  duration = 1.0f;
  // The target is read when the burst ends: a marker moved during the burst still counts, one
  // moved during the flight does not.
  engine::tweens::Move(coin->GetTransform(), TargetWorldPosition() + _targetPositionOffset, duration)
      ->SetEase(engine::Ease::InSine)
      .SetDelay(FlightDelay)
      .OnComplete([this, index] { Arrive(index); });
}

void MovingCoinAnimator::Arrive(std::size_t index) {
  // Hiding and killing come before the callbacks, because a callback may start a new flight and
  // the coin would then be switched off in the middle of it.
  if (engine::GameObject* coin = _coins[index].Get()) {
    coin->SetActive(false);
    engine::tweens::Kill(&coin->GetTransform());
  }
  // Copies: a callback may start the next flight, which replaces them.
  if (index == 0)
    if (Callback first = _firstCoinCollected) first();
  // With a single coin, index 0 passes both tests, so both callbacks run, first and then last.
  if (index + 1 == _coins.size())
    if (Callback last = _lastCoinCollected) last();
}

glm::vec3 MovingCoinAnimator::TargetWorldPosition() const {
  // Without a marker the coins gather where they burst from; the flight and its callbacks still run.
  return _hasTarget() ? _targetPosition->GetTransform().Position() : GetTransform().Position();
}

}  // namespace Game::Scripts
