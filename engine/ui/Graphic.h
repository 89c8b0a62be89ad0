#pragma once
// engine/ui/Graphic.h — the base of everything a canvas draws (images, text).
//
// A graphic is also what catches the pointer: the event system hit-tests graphics whose
// raycastTarget is set, topmost first, and delivers the events to the graphic's object or the
// nearest ancestor that handles them.
//
// Design decisions:
// - Colour and tint are separate. The colour belongs to the game (tweens fade it); the tint
//   belongs to a button's state. Both multiply into what is drawn, so neither overwrites the
//   other.
// - An element with alpha 0 still catches the pointer when it is a raycast target: an invisible
//   full-screen touch catcher or a transparent dimming layer is a deliberate pattern.
//
// JSON fields shared by every graphic: "color": [r, g, b, a] (0..1), "raycastTarget": true,
// "maskable": true.
#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic : public UiBehaviour {
 public:
  Graphic() : UiBehaviour(Kind::Graphic) {}

  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }
  // Clipped by the RectMask2D areas above it (the default).
  bool Maskable() const { return _maskable; }
  void SetMaskable(bool maskable) { _maskable = maskable; }
  const glm::vec4& Tint() const { return _tint; }
  void SetTint(const glm::vec4& tint) { _tint = tint; }

  // Draws through Draw2D; groupAlpha is the product of the canvas groups above.
  virtual void Draw(const UiRect& rect, float groupAlpha) const = 0;

  void ReadFields(FieldReader& fields) override;

 protected:
  glm::vec4 DrawColor(float groupAlpha) const { return _color * _tint * glm::vec4(1.0f, 1.0f, 1.0f, groupAlpha); }

 private:
  glm::vec4 _color{1.0f};      // RGBA 0..1, the game's colour
  glm::vec4 _tint{1.0f};       // a button's state tint
  bool _raycastTarget = true;  // catches the pointer
  bool _maskable = true;       // clipped by masks above
};

}  // namespace engine
