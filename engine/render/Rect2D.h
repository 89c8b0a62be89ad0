#pragma once
// engine/render/Rect2D.h — an axis-aligned rectangle in screen pixels (origin bottom-left) or in
// normalised texture coordinates.
#include <glm/glm.hpp>

namespace engine {

struct Rect2D {
  float x = 0;  // left
  float y = 0;  // bottom
  float width = 0;
  float height = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

}  // namespace engine
