/*
 * Scales a transform by how wide the screen is compared with a reference shape, and puts the old
 * scale back when disabled. OnEnable and OnDisable each work out the target anew, so the choice of
 * target must stay the same between them.
 */
#include "game/screens/UIScaleUtility.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace Game::Scripts {

float UIScaleUtility::AspectFactor(float screenWidth, float screenHeight, glm::vec2 referenceResolution,
                                   float clampScale) {
  // A size that is not positive has no usable aspect ratio, so the scale is left as it is.
  if (screenWidth <= 0.0f || screenHeight <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // A 1080 by 1920 screen against a 1080 by 2160 reference gives 0.5625 / 0.5 = 1.125, which a
  // clamp of 1 cuts to 1.
  const float factor = (screenWidth / screenHeight) / (referenceResolution.x / referenceResolution.y);
  // Lower edge first, then the upper one: an authored clamp below 0.5 wins, as it always did.
  if (factor < MinScale) return MinScale < clampScale ? MinScale : clampScale;
  return factor > clampScale ? clampScale : factor;
}

void UIScaleUtility::ReadFields(engine::FieldReader& fields) {
  fields.Field("_referenceResolution", _referenceResolution);
  fields.Field("_clampScale", _clampScale);
  fields.Field("_scaleContent", _scaleContent);
}

// Only stores the choice; nothing is rescaled until the next OnEnable. The content pointer is not
// owned and must stay valid while it is set here.
void UIScaleUtility::SetScaleContent(bool scaleContent, engine::Transform* content) {
  _scaleContent = scaleContent;
  _content = content;
}

engine::Transform* UIScaleUtility::Target() const {
  if (!_scaleContent) return &GetTransform();
  // Content set by code wins over the first child, which is the fallback.
  if (_content != nullptr) return _content;
  const auto& self = GetGameObject();
  return self.ChildCount() > 0 ? &self.Child(0).GetTransform() : nullptr;
}

void UIScaleUtility::OnEnable() {
  engine::Transform* target = Target();
  if (target == nullptr) return;  // content scaling asked for, but nothing to scale
  // Read before scaling and restored in OnDisable; otherwise a factor of 0.8 would become 0.64 on
  // the second enable.
  _initScale = target->LocalScale();
  const float factor = AspectFactor(static_cast<float>(engine::Screen::Width()),
                                    static_cast<float>(engine::Screen::Height()), _referenceResolution, _clampScale);
  target->SetLocalScale(_initScale * factor);
}

void UIScaleUtility::OnDisable() {
  if (engine::Transform* target = Target()) target->SetLocalScale(_initScale);
}

}  // namespace Game::Scripts
