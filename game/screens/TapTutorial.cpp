/*
 * Starts the shared hint logic, arms the next press as its end, and then pulses the hand in an
 * endless loop that the base stops when the hint finishes.
 */
#include "game/screens/TapTutorial.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts {

void TapTutorial::Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) {
  const float s = SafeSpeed(speedMultiplier);
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  engine::RectTransform* hand = HandImage();
  // The pulse aims at a fraction of the current scale, so a leftover 0.8 would make it shrink to
  // 0.64.
  if (hand != nullptr) hand->GetTransform().SetLocalScale(_initialScale);

  FinishOnNextPress(_initialScale);

  if (hand == nullptr) return;
  engine::Transform& handTransform = hand->GetTransform();
  // At speed 2 each half of the pulse takes 0.3 seconds.
  engine::TweenHandle pulse = engine::tweens::Scale(handTransform, handTransform.LocalScale() * 0.8f, 0.6f / s);
  pulse->SetEase(engine::Ease::Linear);
  pulse->SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Game::Scripts
