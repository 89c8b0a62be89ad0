#pragma once
// engine/ui/Button.h — a clickable element: raises OnClick when a press is released over it.
//
// A button needs a raycast-target graphic on its object or below it to catch the pointer (usually
// the Image on the same object). Its target graphic, when set, is tinted by the button's state:
// normal, pressed or disabled.
//
// Design decisions:
// - A click needs the release over the same button that took the press, and the press taken while
//   the button was interactable; a press that slides off and is released elsewhere, or that was
//   made while the button was off (or switched off during it), does not click.
// - IsInteractable() is the button's own flag and every canvas group above it; SetInteractable
//   sets only the flag, so a group can grey out a panel without forgetting which buttons were
//   disabled on their own.
// - The pointer handlers are virtual, so a derived button can take over what a press does (for
//   example play its own press animation and click on release) and still call Click().
//
// JSON: { "type": "Button", "interactable": true, "targetGraphic": "@bg",
//         "normalColor": [1,1,1,1], "pressedColor": [0.78,0.78,0.78,1],
//         "disabledColor": [0.78,0.78,0.78,0.5] }
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  // The button's own flag and every canvas group above it.
  bool IsInteractable() const;
  // The button's own flag alone.
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);

  // Listeners of the click; they run in subscription order.
  Event<>& OnClick() { return _onClick; }
  // Runs the click listeners as a release over the button would, when the button is interactable
  // and active. Returns whether they ran.
  bool Click();

  Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  bool IsPressed() const { return _pressed; }
  bool IsPointerInside() const { return _pointerInside; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  glm::vec4 StateTint() const;
  void ApplyTint();

  Event<> _onClick;
  Ref<Graphic> _targetGraphic;
  glm::vec4 _normalColor{1.0f};
  glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool _interactable = true;
  bool _pressed = false;     // held down (drives the tint)
  bool _clickArmed = false;  // the press was taken while interactable; the release may click
  bool _pointerInside = false;
};

}  // namespace engine
