#pragma once
// engine/render/Draw2D.h — immediate 2D drawing in screen pixels, for the UI.
//
// Call these during the frame (typically from a FramePhase::Render hook). Everything recorded in
// a frame is drawn over the 3D scene, in call order, when the frame is presented. Calls are
// batched: consecutive rects and text that share a texture and clip rect become one draw call
// (solid rects and both DejaVu faces share one atlas, so a panel of boxes and labels is a single
// call), which keeps a few hundred UI elements cheap.
//
// Coordinates are screen pixels with the origin at the bottom-left, like PointerSample.
// Without a GL window (headless) the calls do nothing, cheaply; MeasureText works everywhere.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Rect2D.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Texture;

class Draw2D {
 public:
  static void DrawRect(const Rect2D& rect, const glm::vec4& color);
  // rotationDegrees turns counter-clockwise about pivot (normalised within rect).
  static void DrawRect(const Rect2D& rect, const glm::vec4& color, const Texture* texture,
                       const Rect2D& uv = {0, 0, 1, 1}, float rotationDegrees = 0, glm::vec2 pivot = {0.5f, 0.5f});
  // Any quad: corners bottom-left, bottom-right, top-right, top-left.
  static void DrawQuad(const glm::vec2 (&corners)[4], const glm::vec4& color, const Texture* texture = nullptr,
                       const Rect2D& uv = {0, 0, 1, 1});

  // Lays text out inside box (alignment and wrapping from style), then maps every glyph through
  // transform (a 2D affine in pixels, for rotated or scaled UI; identity by default).
  static void DrawText(std::string_view utf8, const Rect2D& box, const TextStyle& style,
                       const glm::mat3& transform = glm::mat3(1.0f));
  // Width and height of the laid-out text in pixels; maxWidth > 0 wraps when style.wrap is set.
  static glm::vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);

  // Scissor clip for what follows, intersected with the enclosing clip (UI masks).
  static void PushClip(const Rect2D& rect);
  static void PopClip();

  // True when calls are being recorded (a GL window exists).
  static bool IsActive();
};

}  // namespace engine
