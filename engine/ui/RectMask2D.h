#pragma once
// engine/ui/RectMask2D.h — clips what lies below it to its own rectangle (a scrolling list's
// visible area).
//
// Every maskable graphic on this object and below it is drawn only inside the rectangle, and
// catches the pointer only there, so a row scrolled out of view cannot be tapped. A graphic that
// is not maskable (Graphic::SetMaskable(false)) is neither clipped nor cut off from the pointer,
// which is how a highlighted row is lifted out of its list. Masks nest: each one clips further.
//
// The clip is the screen-aligned box around the rectangle, so a rotated mask clips to its
// bounding box.
//
// JSON: { "type": "RectMask2D" }
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask2D : public UiBehaviour {
 public:
  RectMask2D() : UiBehaviour(Kind::RectMask2D) {}
};

}  // namespace engine
