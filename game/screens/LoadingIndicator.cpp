#include "game/screens/LoadingIndicator.h"

#include "engine/core/FieldReader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts {

void LoadingIndicator::ReadFields(engine::FieldReader& fields) {
  fields.Ref("fill", _fill);
  fields.Ref("pulse", _pulse);
  fields.Field("fullWidth", _fullWidth);
  fields.Field("fillSeconds", _fillSeconds);
  if (_fillSeconds <= 0.0f) fields.Fail("fillSeconds", "must be positive");
}

void LoadingIndicator::OnEnable() {
  // Unscaled: the loading screen keeps moving while the game's time is paused.
  if (engine::RectTransform* fill = _fill.Get()) {
    const glm::vec2 size = fill->SizeDelta();
    fill->SetSizeDelta({0.0f, size.y});
    engine::Ref<engine::RectTransform> target(fill);
    _fillTween = engine::tweens::To([target] { return target ? target->SizeDelta().x : 0.0f; },
                                    [target, height = size.y](float width) {
                                      if (target) target->SetSizeDelta({width, height});
                                    },
                                    _fullWidth, _fillSeconds);
    _fillTween->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Restart).SetUpdate(true);
    _fillTween->SetTarget(fill).SetLink(fill->GetGameObject());
  }
  if (engine::Graphic* pulse = _pulse.Get()) {
    pulse->SetAlpha(1.0f);
    engine::Ref<engine::Graphic> target(pulse);
    _pulseTween = engine::tweens::To([target] { return target ? target->Alpha() : 0.0f; },
                                     [target](float alpha) {
                                       if (target) target->SetAlpha(alpha);
                                     },
                                     0.35f, _fillSeconds * 0.5f);
    _pulseTween->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
    _pulseTween->SetTarget(pulse).SetLink(pulse->GetGameObject());
  }
}

void LoadingIndicator::OnDisable() {
  if (_fillTween && _fillTween->IsActive()) _fillTween->Kill();
  if (_pulseTween && _pulseTween->IsActive()) _pulseTween->Kill();
  _fillTween.reset();
  _pulseTween.reset();
}

}  // namespace Game::Scripts
