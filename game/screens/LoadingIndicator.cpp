/*
 * Fills a bar by elapsed time, not by measured progress, and pulses a graphic. Enabling restarts
 * both, and each Update works out the shown share and sets the bar's width from it. While waiting,
 * the share creeps towards WaitingShare; once _finishing is set, it runs evenly to 1 from wherever
 * it stands.
 */
#include "game/screens/LoadingIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts {

void LoadingIndicator::ReadFields(engine::FieldReader& fields) {
  fields.Ref("fill", _fill);
  fields.Ref("pulse", _pulse);
  fields.Field("fullWidth", _fullWidth);
  fields.Field("fillSeconds", _fillSeconds);
  // Update divides by this value, so zero must be refused.
  if (_fillSeconds <= 0.0f) fields.Fail("fillSeconds", "must be positive");
}

void LoadingIndicator::OnEnable() {
  _waited = 0.0f;
  _shown = 0.0f;
  _finishing = false;
  ShowProgress();
  if (engine::Graphic* pulse = _pulse.Get()) {
    pulse->SetAlpha(1.0f);
    engine::Ref<engine::Graphic> target(pulse);
    // Each direction takes half of fillSeconds, so a full fade to 0.35 and back lasts fillSeconds.
    _pulseTween = engine::tweens::To([target] { return target ? target->Alpha() : 0.0f; },
                                     [target](float alpha) {
                                       if (target) target->SetAlpha(alpha);
                                     },
                                     0.35f, _fillSeconds * 0.5f);
    _pulseTween->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::TimeMode::Unscaled);
    _pulseTween->SetTarget(pulse).SetLink(pulse->GetGameObject());
  }
}

void LoadingIndicator::OnDisable() {
  // The pulse loops forever; left running, it would compete with the one the next OnEnable starts.
  if (_pulseTween && _pulseTween->IsActive()) _pulseTween->Kill();
  _pulseTween.reset();
}

// Unscaled: the loading screen keeps moving while the game's time is paused.
void LoadingIndicator::Update() {
  const float dt = engine::Time::UnscaledDeltaTime();
  _waited += dt;
  if (_finishing) {
    _shown = std::min(1.0f, _shown + dt / FinishSeconds);
  } else {
    // After fillSeconds this gives about 63% of WaitingShare, after three times as long about 95%.
    _shown = WaitingShare * (1.0f - std::exp(-_waited / _fillSeconds));
  }
  ShowProgress();
}

void LoadingIndicator::ShowProgress() {
  if (engine::RectTransform* fill = _fill.Get()) fill->SetSizeDelta({_shown * _fullWidth, fill->SizeDelta().y});
}

}  // namespace Game::Scripts
