/*
 * Hides a level change behind an Image that fades between its authored colour and the same colour
 * at zero alpha. BeginTransition shows the object and fades in; EndTransition fades out and
 * deactivates it. Both share one running fade and still call back when there is no Image.
 */
#include "game/flow/CrossfadeBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace Game::Scripts {

engine::Ref<CrossfadeBehaviour>& CrossfadeBehaviour::Stored() {
  static engine::Ref<CrossfadeBehaviour> instance;
  return instance;
}

CrossfadeBehaviour* CrossfadeBehaviour::Instance() {
  // A stored cover that is about to be destroyed is passed over, so a replacement in the scene can
  // take its place.
  if (CrossfadeBehaviour* stored = Stored().Get(); stored != nullptr && !stored->IsDestroyPending()) return stored;
  if (!engine::Runtime::Exists()) return nullptr;
  for (CrossfadeBehaviour* candidate : engine::Runtime::Current().FindObjectsOfType<CrossfadeBehaviour>(true)) {
    if (candidate->IsDestroyPending() || candidate->GetGameObject().IsDestroyPending()) continue;
    Stored() = candidate;
    return candidate;
  }
  return nullptr;
}

void CrossfadeBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Field("crossfadeIn", CrossfadeIn);
  fields.Field("crossfadeOut", CrossfadeOut);
}

void CrossfadeBehaviour::Awake() {
  // A cover whose transition has already begun stays visible.
  if (!_triggered) GetGameObject().SetActive(false);
  CrossfadeBehaviour* existing = Stored().Get();
  // The first live cover keeps the role; a later one destroys its own object.
  if (existing != nullptr && existing != this && !existing->IsDestroyPending()) {
    engine::Runtime::Current().Destroy(GetGameObject());
    return;
  }
  Stored() = this;
}

void CrossfadeBehaviour::OnDestroy() {
  if (Instance() == this) Stored() = nullptr;
}

engine::Image* CrossfadeBehaviour::Image() {
  if (!_imageLookedUp) {
    // Set before the lookup, so a missing Image is reported once. The colours are also read just
    // once, before a fade can change them.
    _imageLookedUp = true;
    _image = GetGameObject().GetComponent<engine::Image>();
    if (engine::Image* image = _image.Get()) {
      _openColor = image->Color();
      _closeColor = glm::vec4(_openColor.r, _openColor.g, _openColor.b, 0.0f);
    } else {
      engine::log::Error("CrossfadeBehaviour needs an Image on " + GetGameObject().Name() +
                         "; level changes are not covered");
    }
  }
  return _image.Get();
}

void CrossfadeBehaviour::CompleteRunningFade() {
  // Two fades on one Image would both write its colour, so the old one ends first.
  if (_fade && _fade->IsActive()) _fade->Kill(true);
  _fade.reset();
}

void CrossfadeBehaviour::BeginTransition(std::function<void()> transitionActiveCallback) {
  engine::log::Info("Begin TRANSITION");
  engine::Image* image = Image();
  CompleteRunningFade();
  // Must precede SetActive, or an Awake that runs from there on would hide the cover again.
  _triggered = true;
  if (image == nullptr) {
    // Without a cover the change is merely visible; the level cycle must still go on.
    if (transitionActiveCallback) transitionActiveCallback();
    return;
  }
  image->SetColor(_closeColor);
  GetGameObject().SetActive(true);
  _fade = engine::tweens::Color(*image, _openColor, CrossfadeIn);
  _fade->SetEase(engine::Ease::Linear)
      .SetUpdate(engine::TimeMode::Unscaled)
      .OnComplete([callback = std::move(transitionActiveCallback)] {
        if (callback) callback();
      });
}

void CrossfadeBehaviour::EndTransition(std::function<void()> transitionCompleteCallback) {
  engine::log::Info("End TRANSITION");
  engine::Image* image = Image();
  CompleteRunningFade();
  if (image == nullptr) {
    if (transitionCompleteCallback) transitionCompleteCallback();
    return;
  }
  // A fainter cover gets a shorter fade: with CrossfadeOut 0.4 and alpha 0.5 it takes 0.2 seconds.
  const float duration = CrossfadeOut * image->Alpha();
  engine::Ref<CrossfadeBehaviour> self(this);
  _fade = engine::tweens::Color(*image, _closeColor, duration);
  _fade->SetEase(engine::Ease::Linear)
      .SetUpdate(engine::TimeMode::Unscaled)
      .OnComplete([self, callback = std::move(transitionCompleteCallback)] {
        // Hidden before the callback, so a transition begun inside the callback is not switched
        // off afterwards. If the cover is gone, the callback still runs.
        if (CrossfadeBehaviour* cover = self.Get()) cover->GetGameObject().SetActive(false);
        if (callback) callback();
      });
}

}  // namespace Game::Scripts
