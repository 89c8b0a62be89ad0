#pragma once
// engine/ui/UiBehaviour.h — the base of the components the UI layout walk looks at.
//
// The layout walk runs over every UI object several times a frame (drawing, and a hit test per
// pointer sample). Asking each object for its rect, graphics, groups, masks and canvas one type
// at a time costs a dynamic_cast per component per question; with this base it costs one per
// component, and the kind says which of them it is.
#include "engine/core/Component.h"

namespace engine {

class UiBehaviour : public Component {
 public:
  enum class Kind { RectTransform, Graphic, CanvasGroup, RectMask2D, Canvas };

  Kind UiKind() const { return _kind; }

 protected:
  explicit UiBehaviour(Kind kind) : _kind(kind) {}

 private:
  Kind _kind;
};

}  // namespace engine
