/*
 * Tracks whether the pointer is over the button and whether a press is in progress, and clicks on
 * a release when both hold. A press shrinks the button to 0.9 of its size, and its end brings it
 * back to 1.
 */
#include "navigation/common/TavButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game::TarvoTemplates::UI::Common::Scripts::Views {

void TavButton::OnPointerEnter(const engine::PointerEventData& eventData) {
  Button::OnPointerEnter(eventData);
  _targeted = true;
}

void TavButton::OnPointerExit(const engine::PointerEventData& eventData) {
  Button::OnPointerExit(eventData);
  _targeted = false;
  // The press ends here for good: sliding back on and releasing gives no click.
  EndInteraction();
}

void TavButton::OnPointerDown(const engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  Button::OnPointerDown(eventData);  // the pressed tint
  _held = true;
  ScaleTo(PressedScale);
}

void TavButton::OnPointerUp(const engine::PointerEventData& eventData) {
  Button::OnPointerUp(eventData);
  // Tested before EndInteraction, which clears _held.
  if (_held && _targeted) Click();
  EndInteraction();
}

void TavButton::OnPointerClick(const engine::PointerEventData& /*eventData*/) {}

// Hidden mid-press, the button comes back at rest rather than shrunk.
void TavButton::OnDisable() {
  Button::OnDisable();
  _targeted = false;
  _held = false;
  // A tween left running would overwrite the scale set below.
  if (_scaleTween) _scaleTween->Kill();
  _scaleTween = nullptr;
  GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void TavButton::EndInteraction() {
  // A pointer that merely passes over the button starts no tween.
  if (!_held) return;
  _held = false;
  ScaleTo(1.0f);
}

void TavButton::ScaleTo(float scale) {
  if (_scaleTween) _scaleTween->Kill();
  _scaleTween = engine::tweens::Scale(GetTransform(), scale, ScaleSeconds);
}

}  // namespace Game::TarvoTemplates::UI::Common::Scripts::Views
