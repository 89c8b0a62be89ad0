#pragma once
// game/screens/LoadingIndicator.h — the moving part of the loading panel: a bar that shows how far
// the loading is, and a label that breathes, while the object is shown.
//
// Nothing tells the bar how long loading will take, so while it waits the bar closes in on
// WaitingShare of its width, quickly at first and ever slower (it never stops moving, and never
// claims to be done); Finish() then fills it to the end in FinishSeconds, which is shorter than
// the cover that fades in over the panel, so the player sees it complete.
//
// JSON: { "type": "LoadingIndicator", "fill": "@fill", "fullWidth": 560, "fillSeconds": 1.4,
//         "pulse": "@label" }   fillSeconds: the waiting bar's time constant
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace Game::Scripts {

class LoadingIndicator : public engine::Component {
 public:
  static constexpr float WaitingShare = 0.9f;
  static constexpr float FinishSeconds = 0.3f;

  void ReadFields(engine::FieldReader& fields) override;
  // Loading is done: the bar runs to its end.
  void Finish() { _finishing = true; }
  float Progress() const { return _shown; }  // 0 to 1

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowProgress();

  engine::Ref<engine::RectTransform> _fill;  // anchored at its left edge; its width grows
  engine::Ref<engine::Graphic> _pulse;       // optional
  float _fullWidth = 560.0f;
  float _fillSeconds = 1.4f;
  float _waited = 0.0f;  // unscaled seconds since shown
  float _shown = 0.0f;
  bool _finishing = false;
  engine::TweenHandle _pulseTween;
};

}  // namespace Game::Scripts
