#pragma once
// game/screens/MovingCoinAnimator.h — a burst of coin images that fly to the currency bar.
//
// Coin i bursts out of the start point after 0.05 * (i + 1) s, spends 0.5 s on the burst, waits
// 0.2 s and flies 1 s to the target marker, so it arrives 1.7 + 0.05 * (i + 1) s after Move().
// The first arrival and the last one call back; callers credit money on the first and leave the
// screen after the last.
//
// Design decisions:
// - A new flight replaces the callbacks of one still running: only the newest caller hears back.
// - A flight without coins calls both callbacks at once (first, then last). A caller waiting for
//   the last coin would otherwise wait for ever and the money it credits on the first would be lost.
//
// JSON: { "type": "MovingCoinAnimator", "coins": ["@coin0", "@coin1"], "targetPosition": "@coinIcon" }
#include <functional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts {

class MovingCoinAnimator : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // Either callback may be empty.
  void Move(Callback onFirstCoinCollected = {}, Callback onLastCoinCollected = {});
  void SetTargetPosition(const engine::Transform& target);
  void SetInitialTransform(engine::RectTransform* rectTransform) { _initialTransform = rectTransform; }
  float GetDuration() const { return duration; }

  void ReadFields(engine::FieldReader& fields) override;

  float duration = 1.0f;  // flight time of the last flight's coins

 protected:
  void Start() override;

 private:
  bool _hasTarget() const { return static_cast<bool>(_targetPosition); }
  void Burst(std::size_t index);
  void Fly(std::size_t index);
  void Arrive(std::size_t index);
  glm::vec3 TargetWorldPosition() const;

  std::vector<engine::Ref<engine::GameObject>> _coins;
  engine::Ref<engine::GameObject> _targetPosition;
  engine::Ref<engine::RectTransform> _initialTransform;
  const glm::vec3 _targetPositionOffset{0.0f};
  Callback _firstCoinCollected;
  Callback _lastCoinCollected;
};

}  // namespace Game::Scripts
