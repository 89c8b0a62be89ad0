#pragma once
// engine/ui/PressScale.h — shrinks an element a little while it is pressed: touch feedback.
//
// Goes on a button's object beside the Button (both receive the press). While a finger holds it,
// the element eases towards pressedScale times its resting scale (its scale when the press began),
// and back when the finger is lifted or slides off. A Button on the same object that is not interactable keeps it still.
// The motion runs on unscaled time, so it also works while the game is paused.
//
// JSON: { "type": "PressScale", "pressedScale": 0.9, "duration": 0.2 }
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PressScale : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerExitHandler {
 public:
  float PressedScale() const { return _pressedScale; }
  void SetPressedScale(float scale) { _pressedScale = scale; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  bool IsHeld() const { return _held; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

  void ReadFields(FieldReader& fields) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float _pressedScale = 0.9f;
  float _duration = 0.2f;  // seconds from rest to pressed
  float _progress = 0.0f;  // 0 at rest .. 1 pressed
  bool _held = false;
  glm::vec3 _restScale{1.0f};
};

}  // namespace engine
