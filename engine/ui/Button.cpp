#include "engine/ui/Button.h"

#include <utility>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const { return _interactable && CanvasGroup::GroupsAllowInteraction(GetGameObject()); }

void Button::SetInteractable(bool interactable) {
  _interactable = interactable;
  // A button switched off mid-press must not click when the finger lifts, even if it is switched
  // back on before: the press was taken while it was off.
  if (!interactable) _pressed = _clickArmed = false;
  ApplyTint();
}

bool Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  _onClick.Raise();
  return true;
}

void Button::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) old->SetTint(glm::vec4(1.0f));
  _targetGraphic = graphic;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& /*eventData*/) {
  _pressed = _clickArmed = IsInteractable();
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*eventData*/) {
  _pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!std::exchange(_clickArmed, false)) return;
  Click();
}

void Button::OnPointerEnter(const PointerEventData& /*eventData*/) { _pointerInside = true; }

void Button::OnPointerExit(const PointerEventData& /*eventData*/) { _pointerInside = false; }

void Button::Awake() {
  if (!_targetGraphic) _targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  // A press does not survive the button being hidden: shown again, it starts released.
  _pressed = _clickArmed = false;
  _pointerInside = false;
  if (Graphic* graphic = _targetGraphic.Get()) graphic->SetTint(_normalColor);
}

// Groups above may change without telling the button, so its tint follows them once a frame.
void Button::LateUpdate() { ApplyTint(); }

glm::vec4 Button::StateTint() const {
  if (!IsInteractable()) return _disabledColor;
  return _pressed ? _pressedColor : _normalColor;
}

void Button::ApplyTint() {
  if (!IsAwake()) return;
  if (Graphic* graphic = _targetGraphic.Get()) graphic->SetTint(StateTint());
}

void Button::ReadFields(FieldReader& fields) {
  fields.Field("interactable", _interactable);
  fields.Ref("targetGraphic", _targetGraphic);
  fields.Field("normalColor", _normalColor);
  fields.Field("pressedColor", _pressedColor);
  fields.Field("disabledColor", _disabledColor);
}

}  // namespace engine
