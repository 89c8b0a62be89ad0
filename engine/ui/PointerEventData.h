#pragma once
// engine/ui/PointerEventData.h — what a pointer handler is told about one finger: plain data.
//
// One of these lives per finger from its press to its release, so a handler sees the same press
// position, press target and drag target in every event of that gesture. Positions are screen
// pixels, origin bottom-left, y up (as PointerSample).
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
  int pointerId = -1;                     // finger index, 0 for the mouse; -1: an empty event
  glm::vec2 position{0.0f};               // where the finger is now
  glm::vec2 pressPosition{0.0f};          // where it went down
  glm::vec2 delta{0.0f};                  // movement since the previous sample of this finger
  double pressTime = 0;                   // real seconds of the press
  bool dragging = false;                  // a drag has begun (moved past the drag threshold)
  bool eligibleForClick = false;          // an up over the pressed element still clicks
  Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the finger now
  Ref<GameObject> pointerEnter;           // deepest object the finger is over (enter/exit)
  Ref<GameObject> pointerPress;           // object that took the down (or the click)
  Ref<GameObject> rawPointerPress;        // raycast target hit by the press, handler or not
  Ref<GameObject> pointerDrag;            // object that takes the drag events

  bool IsEmpty() const { return pointerId < 0; }
};

}  // namespace engine
