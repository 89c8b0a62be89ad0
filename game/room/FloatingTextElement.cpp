/*
 * Plays a message's life as two chained colour tweens: the end of the fade-in starts the rise and
 * fade-out, and the end of the fade-out starts a timer that destroys the object. Text, size and
 * colours should be set before TriggerFloatTween, because each tween takes its stored colour when
 * it starts. The callbacks hold the element through a Ref, so the chain simply stops if the
 * element is destroyed midway.
 */
#include "game/room/FloatingTextElement.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"

namespace Game::Scripts {

void FloatingTextElement::ReadFields(engine::FieldReader& fields) {
  fields.Ref("text", _text);
  fields.Field("fadeInDuration", _fadeInDuration);
  fields.Field("punchScalePower", _punchScalePower);
  fields.Field("punchScaleDuration", _punchScaleDuration);
  fields.Field("positionOffset", _positionOffset);
  fields.Field("positionChangeDuration", _positionChangeDuration);
  fields.Field("fadeOutDuration", _fadeOutDuration);
}

void FloatingTextElement::UpdateText(const std::string& text) {
  if (engine::Text* label = _text.Get()) label->SetText(text);
}

void FloatingTextElement::UpdateSize(float size) {
  if (engine::Text* label = _text.Get()) label->SetFontSize(size);
}

// Stores the two ends of the fade and leaves the label's tint to the tweens. Red (1, 0, 0, 1)
// fades out to (1, 0, 0, 0), so the hue holds while the alpha drops.
void FloatingTextElement::UpdateColor(const glm::vec4& color) {
  _fadeInColor = color;
  _fadeOutColor = glm::vec4(glm::vec3(color), 0.0f);
}

void FloatingTextElement::TriggerFloatTween() {
  engine::tweens::PunchScale(GetTransform(), _punchScalePower, _punchScaleDuration, 0, 1.0f);
  engine::Text* label = _text.Get();
  if (label == nullptr) {
    Finish();
    return;
  }
  engine::Ref<FloatingTextElement> self(this);
  engine::tweens::Color(*label, _fadeInColor, _fadeInDuration)->OnComplete([self] {
    if (FloatingTextElement* element = self.Get()) element->Rise();
  });
}

// The chain waits on the fade, not on the move: a move longer than fadeOutDuration plus
// DestroyDelay is cut off by the destruction.
void FloatingTextElement::Rise() {
  engine::tweens::Move(GetTransform(), GetTransform().Position() + _positionOffset, _positionChangeDuration);
  engine::Text* label = _text.Get();
  if (label == nullptr) {
    Finish();
    return;
  }
  engine::Ref<FloatingTextElement> self(this);
  engine::tweens::Color(*label, _fadeOutColor, _fadeOutDuration)->OnComplete([self] {
    if (FloatingTextElement* element = self.Get()) element->Finish();
  });
}

// Also reached directly when there is no label, so a message without text still removes itself
// after DestroyDelay.
void FloatingTextElement::Finish() {
  if (engine::Text* label = _text.Get()) engine::tweens::Kill(label);
  engine::Ref<engine::GameObject> object(&GetGameObject());
  engine::tweens::DelayedCall(DestroyDelay, [object] {
    if (engine::GameObject* element = object.Get()) engine::Runtime::Current().Destroy(*element);
  });
}

}  // namespace Game::Scripts
