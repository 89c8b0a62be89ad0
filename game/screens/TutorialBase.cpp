/*
 * Splits the end of a hint in two: a press or an outside call only raises a flag, and a scheduled
 * routine that watches the flag does the hiding and the callback. Animate clears the flag and
 * starts that routine; derived hints then add their own motion and gesture. The routine and the
 * press handler refer to the hint through references that become null when it is destroyed.
 */
#include "game/screens/TutorialBase.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/routines/CoroutineController.h"
#include "game/room/InputController.h"

namespace Game::Scripts {

void TutorialBase::ReadFields(engine::FieldReader& fields) {
  fields.Ref("handImage", _handImage);
  fields.Ref("text", _text);
}

float TutorialBase::SafeSpeed(float speedMultiplier) {
  // Zero, negative, infinite and NaN values are refused, since callers divide tween times by the
  // result.
  if (std::isfinite(speedMultiplier) && speedMultiplier > 0.0f) return speedMultiplier;
  engine::log::Warning("Tutorial speed multiplier must be positive; playing at normal speed.");
  return 1.0f;
}

void TutorialBase::Animate(OnComplete onComplete, const std::string& text, float speedMultiplier) {
  // Cleared before the routine is scheduled; a flag left over from the last run would end the new
  // hint at once.
  _isClicked = false;
  GetGameObject().SetActive(true);
  _speedMultiplier = speedMultiplier;
  if (!text.empty())
    if (engine::Text* label = _text.Get()) label->SetText(text);

  engine::Ref<TutorialBase> self(this);
  // A hint destroyed with its level still ends, so whoever waits on it is not left waiting.
  TarvoCoroutine::CoroutineController::DoAfterCondition([self] { return self.Get() == nullptr || self->_isClicked; },
                                                        [self, onComplete = std::move(onComplete)] {
                                                          // If the hint is gone, nothing is left to hide and
                                                          // only the caller's completion runs.
                                                          if (TutorialBase* hint = self.Get()) {
                                                            // A hint stopped from outside must not keep listening for the gesture it no longer shows.
                                                            hint->_gestureSubscription.Reset();
                                                            // The hint is hidden before the completion runs, so
                                                            // a completion that shows the same hint again is not
                                                            // undone here.
                                                            hint->GetGameObject().SetActive(false);
                                                            if (engine::RectTransform* hand = hint->_handImage.Get())
                                                              engine::tweens::Kill(&hand->GetTransform(), true);
                                                          }
                                                          if (onComplete) onComplete();
                                                        });
}

// Raises the flag and no more, so calling it twice is harmless and IsClicked() turns true before
// the hint disappears.
void TutorialBase::OnFinish() { _isClicked = true; }

void TutorialBase::FinishOnNextPress(glm::vec3 restScale) {
  // Drops the subscription of an earlier start, so one press is not handled twice.
  _gestureSubscription.Reset();
  // Without an input controller no press can end the hint; it then stays until OnFinish is called
  // some other way.
  if (!InputController::Exists()) return;
  engine::Ref<TutorialBase> self(this);
  _gestureSubscription = engine::Connect(InputController::PointerDown(), [self, restScale](glm::vec2 /*press*/) {
    if (TutorialBase* hint = self.Get()) {
      hint->_gestureSubscription.Reset();
      hint->OnFinish();
      if (engine::RectTransform* image = hint->HandImage()) image->GetTransform().SetLocalScale(restScale);
    }
  });
}

}  // namespace Game::Scripts
