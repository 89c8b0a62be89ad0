#pragma once
// game/screens/LoadingIndicator.h — the moving part of the loading panel: a bar that fills again
// and again and a label that breathes, while the object is shown.
//
// JSON: { "type": "LoadingIndicator", "fill": "@fill", "fullWidth": 560, "fillSeconds": 1.4,
//         "pulse": "@label" }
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
  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::RectTransform> _fill;  // anchored at its left edge; its width grows
  engine::Ref<engine::Graphic> _pulse;       // optional
  float _fullWidth = 560.0f;
  float _fillSeconds = 1.4f;
  engine::TweenHandle _fillTween;
  engine::TweenHandle _pulseTween;
};

}  // namespace Game::Scripts
