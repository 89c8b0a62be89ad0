#pragma once
// engine/tween/UiTweens.h — shortcuts for interface elements and material colours.
//
// Shortcuts on components set the component as the target and die with the component (and so
// with its object), like the transform shortcuts in Tweens.h. Materials are not scene objects: their tweens have the
// material as target and no link, so the caller must kill them before the material goes away.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Graphic;
class Material;
class CanvasGroup;
}  // namespace engine

namespace engine::tweens {

TweenHandle AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
TweenHandle AnchorPosX(RectTransform& rect, float end, float duration);
TweenHandle AnchorPosY(RectTransform& rect, float end, float duration);
TweenHandle SizeDelta(RectTransform& rect, glm::vec2 end, float duration);

TweenHandle Color(Graphic& graphic, glm::vec4 end, float duration);
TweenHandle Fade(Graphic& graphic, float alpha, float duration);
TweenHandle Color(Material& material, glm::vec4 end, float duration);
TweenHandle Fade(Material& material, float alpha, float duration);
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);

}  // namespace engine::tweens
