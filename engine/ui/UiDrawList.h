#pragma once
// engine/ui/UiDrawList.h — every visible graphic of the UI, in drawing order (internal to engine_ui).
//
// Drawing walks this list forwards and hit testing walks it backwards, so what is drawn on top is
// always what catches the pointer. Canvases come by sorting order (ties: the one enabled first is
// below), and within a canvas objects come in hierarchy order (a parent below its children, later
// siblings above earlier ones). A nested canvas that overrides sorting is taken out of its
// parent's walk and placed by its own order.
#include <optional>
#include <vector>

#include "engine/render/Rect2D.h"

#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class Graphic;

struct UiElement {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  UiRect rect;
  float alpha = 1.0f;          // product of the canvas groups above
  bool raycastable = true;     // no canvas group above lets the pointer through
  std::optional<Rect2D> clip;  // screen area the masks above leave visible; none: unclipped

  // Whether this element catches the pointer at a screen point.
  bool Catches(const glm::vec2& screenPoint) const;
};

class UiDrawList {
 public:
  // Lays out every enabled canvas and lists its active, enabled graphics. Clears out first.
  static void Build(std::vector<UiElement>& out);
};

}  // namespace engine
