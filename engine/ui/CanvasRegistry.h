#pragma once
// engine/ui/CanvasRegistry.h — the enabled canvases of the running scene (internal to engine_ui).
//
// Kept so that the layout pass finds the canvases without searching the whole scene each frame.
// A canvas is listed from its OnEnable to its OnDisable, so a destroyed canvas is never listed.
#include <vector>

namespace engine {

class Canvas;

class CanvasRegistry {
 public:
  static void Add(Canvas& canvas);
  static void Remove(Canvas& canvas);
  // In the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
};

}  // namespace engine
