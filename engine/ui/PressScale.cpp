#include "engine/ui/PressScale.h"

#include <algorithm>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace engine {

// The resting size is taken when a press starts from rest, not when the element wakes: screens
// grow their buttons in from scale 0 after that, and a size taken at waking would shrink the
// button to nothing and keep it there.
void PressScale::OnPointerDown(const PointerEventData& /*eventData*/) {
  const Button* button = GetGameObject().GetComponent<Button>();
  _held = button == nullptr || button->IsInteractable();
  if (_held && _progress == 0.0f) _restScale = GetTransform().LocalScale();
}

void PressScale::OnPointerUp(const PointerEventData& /*eventData*/) { _held = false; }

void PressScale::OnPointerExit(const PointerEventData& /*eventData*/) { _held = false; }

void PressScale::Update() {
  const float target = _held ? 1.0f : 0.0f;
  if (_progress == target) return;
  const float step = _duration > 0.0f ? Time::UnscaledDeltaTime() / _duration : 1.0f;
  _progress = _held ? std::min(target, _progress + step) : std::max(target, _progress - step);
  GetTransform().SetLocalScale(_restScale * (1.0f + (_pressedScale - 1.0f) * _progress));
}

void PressScale::OnDisable() {
  // Shown again, the element starts at rest rather than half pressed. Untouched, its scale is the
  // screen's business (it may have shrunk it on purpose).
  _held = false;
  if (_progress == 0.0f) return;
  _progress = 0.0f;
  GetTransform().SetLocalScale(_restScale);
}

void PressScale::ReadFields(FieldReader& fields) {
  fields.Field("pressedScale", _pressedScale);
  fields.Field("duration", _duration);
  if (_pressedScale <= 0.0f) fields.Fail("pressedScale", "must be greater than 0");
  if (_duration < 0.0f) fields.Fail("duration", "must not be negative");
}

}  // namespace engine
