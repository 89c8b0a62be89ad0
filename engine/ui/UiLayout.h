#pragma once
// engine/ui/UiLayout.h — how rectangles are derived from the parent chain (internal to engine_ui).
//
// The layout pass (UiDrawList) walks each canvas top-down and calls Child() once per object; the
// on-demand queries (RectTransform::ScreenCorners and friends) call Of(), which walks the chain
// from the root canvas down to the one object. Both use the same two steps, so the pass and the
// queries cannot disagree.
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

class UiLayout {
 public:
  // A root canvas covers the screen: its size is the screen over its scale factor and its scale is
  // that factor, so children are authored in reference units and land on screen pixels.
  static UiRect CanvasRoot(Canvas& canvas);
  // With no canvas above it, an element is laid out against the bare screen at scale 1.
  static UiRect BareScreen();
  // The child's rectangle inside its parent's. A RectTransform (may be null) gets its Transform's
  // local position written; an object without one shares its parent's rectangle, moved by its
  // Transform.
  static UiRect Child(GameObject& child, RectTransform* rect, const UiRect& parent);
  static UiRect Of(GameObject& object);
};

}  // namespace engine
