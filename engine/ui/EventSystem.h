#pragma once
// engine/ui/EventSystem.h — hit tests the UI and delivers pointer events to handler components.
//
// Each frame, in the EarlyUpdate hook, the window's pointer samples are drained in order and each
// one is routed:
//   - down: the finger enters the topmost raycast target under it (enter goes to every object
//     from the hit up to the scene root), then OnPointerDown goes to the first handler up the
//     chain (or, when nothing handles downs, the first click handler becomes the pressed one);
//   - move: enter/exit follow the finger; once it has moved farther than the drag threshold from
//     the press, OnBeginDrag then OnDrag go to the first drag handler up the chain from the press;
//   - up: OnPointerUp to the element that took the press, OnPointerClick when the finger is
//     released over the same click handler it pressed, OnEndDrag when it was dragging, then the
//     finger exits everything (a touch screen has no hover).
// Several moves of one finger within a frame arrive as one move to the last position, so a drag
// handler gets one OnDrag per frame whose delta is the frame's movement.
// The topmost element is the one drawn last: canvases by sorting order, then hierarchy order.
// Inactive objects, disabled components, graphics that are not raycast targets, subtrees of a
// canvas group that does not block raycasts and maskable graphics outside their RectMask2D are
// never hit. A drag taken by another object than the pressed one releases the press unclicked.
// The fingers being routed belong to the current Runtime (one of its services): a new Runtime
// starts with none.
#include <glm/glm.hpp>

#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

class EventSystem {
 public:
  // The object of the topmost raycast target under a screen point, or nullptr.
  static GameObject* RaycastTopmost(const glm::vec2& screenPoint);
  // Whether a finger (or, with -1, any finger) is down over a UI raycast target.
  static bool IsPointerOverGameObject(int pointerId = -1);

  // Distance in pixels a finger must move from its press before a drag begins; 10 by default.
  static float DragThreshold();
  static void SetDragThreshold(float pixels);

  // Drains PointerInput and routes every sample; the frame hook calls this. Tests may call it
  // between frames.
  static void ProcessPointerInput();
  // Ends every gesture but the one of the finger pressed first, without clicks (up, end-drag and
  // exit still go out, so nothing stays pressed); those fingers are ignored until lifted. Called
  // when multi-touch is switched off.
  static void DropAllButFirstFinger();
};

}  // namespace engine
