#pragma once
// navigation/models/ViewScaleTween.h — the uniform scale tween that views open and close with.
//
// A view keeps at most one: starting another kills the running one without completing it, so a
// close that interrupts an opening never reports Opened afterwards.
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace TarvoNavigation::Models {

class ViewScaleTween {
 public:
  // Game time: the tween slows and stops with the time scale.
  void Play(engine::Transform& transform, float to, float duration, engine::Ease ease,
            std::function<void()> onComplete);
  void Kill();
  bool IsPlaying() const;

 private:
  engine::TweenHandle _tween;
};

}  // namespace TarvoNavigation::Models
