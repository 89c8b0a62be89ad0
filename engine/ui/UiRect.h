#pragma once
// engine/ui/UiRect.h — a UI element's rectangle as the layout placed it: plain data.
//
// The rectangle lives in the element's local space, whose origin is the element's pivot;
// toScreen carries that space to screen pixels (origin bottom-left, y up) and holds every
// parent's position, rotation and scale as well as the canvas scale factor.
#include <array>

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
  glm::mat4 toScreen{1.0f};  // local (origin at the pivot) to screen pixels
  glm::vec2 size{0.0f};      // local units, before any scale
  glm::vec2 pivot{0.5f};     // fraction of size at the local origin

  glm::vec2 LocalMin() const { return -pivot * size; }
  glm::vec2 LocalMax() const { return (glm::vec2(1.0f) - pivot) * size; }
  // Screen corners in the order bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // Inside the (possibly rotated) quad, edges included.
  bool Contains(const glm::vec2& screenPoint) const;
};

}  // namespace engine
