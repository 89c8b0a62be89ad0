/*
 * Builds tweens for the position, size, colour and alpha of UI components, and for the colour and
 * alpha of materials. Each one wraps the object's accessors in a getter and setter that carry the
 * value as a vec4, then goes to MakeValueTween with an owner. Component tweens carry the
 * component's life token, while material tweens name the material as target but are not linked to
 * any life.
 */
#include "engine/tween/UiTweens.h"

#include "engine/render/Material.h"
#include "engine/tween/internal/TweenFactory.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tweens {
namespace {

using tween_detail::MakeValueTween;
using tween_detail::TweenOwner;

// A component's tweens die with the component itself, which never outlives its object.
TweenOwner OwnedBy(const Component& component) { return {&component, component.LifeToken(), true}; }

glm::vec4 Pack(const glm::vec2& v) { return glm::vec4(v, 0.0f, 0.0f); }
glm::vec4 Pack(float x) { return glm::vec4(x, 0.0f, 0.0f, 0.0f); }

TweenHandle AnchorAxis(RectTransform& rect, int axis, float end, float duration) {
  RectTransform* r = &rect;
  return MakeValueTween([r, axis] { return Pack(r->AnchoredPosition()[axis]); },
                        [r, axis](const glm::vec4& v) {
                          // The position is read again at each step and only one axis replaced, so
                          // AnchorPosX and AnchorPosY can run on the same rect at once. The
                          // animated axis travels in v.x, even for axis 1.
                          glm::vec2 position = r->AnchoredPosition();
                          position[axis] = v.x;
                          r->SetAnchoredPosition(position);
                        },
                        Pack(end), duration, OwnedBy(rect));
}

}  // namespace

TweenHandle AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
  RectTransform* r = &rect;
  return MakeValueTween([r] { return Pack(r->AnchoredPosition()); },
                        [r](const glm::vec4& v) { r->SetAnchoredPosition(glm::vec2(v)); }, Pack(end), duration,
                        OwnedBy(rect));
}
TweenHandle AnchorPosX(RectTransform& rect, float end, float duration) { return AnchorAxis(rect, 0, end, duration); }
TweenHandle AnchorPosY(RectTransform& rect, float end, float duration) { return AnchorAxis(rect, 1, end, duration); }

TweenHandle SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
  RectTransform* r = &rect;
  return MakeValueTween([r] { return Pack(r->SizeDelta()); },
                        [r](const glm::vec4& v) { r->SetSizeDelta(glm::vec2(v)); }, Pack(end), duration, OwnedBy(rect));
}

// All four channels are written at every step, so a Fade on the same graphic would compete with
// this tween for alpha.
TweenHandle Color(Graphic& graphic, glm::vec4 end, float duration) {
  Graphic* g = &graphic;
  return MakeValueTween([g] { return g->Color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, end, duration,
                        OwnedBy(graphic));
}

TweenHandle Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return MakeValueTween([g] { return Pack(g->Alpha()); }, [g](const glm::vec4& v) { g->SetAlpha(v.x); }, Pack(alpha),
                        duration, OwnedBy(graphic));
}

TweenHandle Color(Material& material, glm::vec4 end, float duration) {
  // With no life token, the tween does not follow the material's lifetime. The material must stay
  // alive until the tween has ended or been killed, for example with Kill(&material).
  Material* m = &material;
  return MakeValueTween([m] { return m->GetColor(); }, [m](const glm::vec4& c) { m->SetColor(c); }, end, duration,
                        {&material, {}, false});
}

TweenHandle Fade(Material& material, float alpha, float duration) {
  Material* m = &material;
  return MakeValueTween([m] { return Pack(m->GetColor().a); },
                        [m](const glm::vec4& v) {
                          // Alpha is changed through the whole colour, read afresh so that red,
                          // green and blue keep any change made since the last step.
                          glm::vec4 color = m->GetColor();
                          color.a = v.x;
                          m->SetColor(color);
                        },
                        Pack(alpha), duration, {&material, {}, false});
}

TweenHandle Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return MakeValueTween([g] { return Pack(g->Alpha()); }, [g](const glm::vec4& v) { g->SetAlpha(v.x); }, Pack(alpha),
                        duration, OwnedBy(group));
}

}  // namespace engine::tweens
