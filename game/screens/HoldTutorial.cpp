/*
 * Loops a press-and-hold gesture: the hand shrinks, the ring grows, and after a pause both return
 * together. Animate passes the text and callback to TutorialBase and sets up the finishing press
 * before it builds the endless sequence. Without a hand there is no loop, though the press still
 * counts; without a ring the hand moves alone.
 */
#include "game/screens/HoldTutorial.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts {

void HoldTutorial::ReadFields(engine::FieldReader& fields) {
  TutorialBase::ReadFields(fields);
  fields.Ref("holdPoint", holdPoint);
}

void HoldTutorial::Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) {
  const float s = SafeSpeed(speedMultiplier);
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  engine::RectTransform* hand = HandImage();
  if (hand != nullptr) hand->GetTransform().SetLocalScale(_initialScale);

  FinishOnNextPress(_initialScale);

  if (hand == nullptr) return;
  engine::Transform& handTransform = hand->GetTransform();
  engine::SequenceHandle sequence = engine::tweens::MakeSequence();
  auto linear = [](engine::TweenHandle tween) {
    tween->SetEase(engine::Ease::Linear);
    return tween;
  };
  // Speed divides the tween times but not the half-second pause: with s = 2 and a ring, one round
  // takes 0.45 + 0.45 + 0.5 + 0.3 = 1.7 seconds.
  sequence->Append(linear(engine::tweens::Scale(handTransform, 0.9f * _initialScale, 0.9f / s)));
  if (engine::RectTransform* ring = holdPoint.Get())
    sequence->Append(linear(engine::tweens::Scale(ring->GetTransform(), 1.5f * _initialScale, 0.9f / s)));
  sequence->AppendInterval(0.5f);
  sequence->Append(linear(engine::tweens::Scale(handTransform, _initialScale, 0.6f / s)));
  if (engine::RectTransform* ring = holdPoint.Get())
    sequence->Join(linear(engine::tweens::Scale(ring->GetTransform(), _initialScale, 0.6f / s)));
  sequence->SetTarget(&handTransform);
  sequence->SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace Game::Scripts
