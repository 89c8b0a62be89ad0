#include "game/screens/TapTutorial.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/room/InputController.h"

namespace Game::Scripts {

void TapTutorial::Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) {
  const float s = SafeSpeed(speedMultiplier);
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  engine::RectTransform* hand = HandImage();
  if (hand != nullptr) hand->GetTransform().SetLocalScale(_initialScale);

  _gestureSubscription.Reset();
  if (InputController::Exists()) {
    engine::Ref<TapTutorial> self(this);
    _gestureSubscription = engine::Connect(InputController::PointerDown(), [self](glm::vec2 /*press*/) {
      if (TapTutorial* hint = self.Get()) {
        hint->_gestureSubscription.Reset();
        hint->OnFinish();
        if (engine::RectTransform* image = hint->HandImage()) image->GetTransform().SetLocalScale(hint->_initialScale);
      }
    });
  }

  if (hand == nullptr) return;
  engine::Transform& handTransform = hand->GetTransform();
  engine::TweenHandle pulse = engine::tweens::Scale(handTransform, handTransform.LocalScale() * 0.8f, 0.6f / s);
  pulse->SetEase(engine::Ease::Linear);
  pulse->SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Game::Scripts
