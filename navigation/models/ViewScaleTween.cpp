#include "navigation/models/ViewScaleTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace TarvoNavigation::Models {

void ViewScaleTween::Play(engine::Transform& transform, float to, float duration, engine::Ease ease,
                          std::function<void()> onComplete) {
  Kill();
  _tween = engine::tweens::Scale(transform, to, duration);
  _tween->SetEase(ease);
  // Forget the tween before the callback runs: the callback may start the next animation.
  _tween->OnComplete([this, onComplete = std::move(onComplete)] {
    _tween.reset();
    if (onComplete) onComplete();
  });
}

void ViewScaleTween::Kill() {
  if (_tween && _tween->IsActive()) _tween->Kill(false);
  _tween.reset();
}

bool ViewScaleTween::IsPlaying() const { return _tween && _tween->IsActive() && !_tween->IsComplete(); }

}  // namespace TarvoNavigation::Models
