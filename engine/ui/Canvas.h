#pragma once
// engine/ui/Canvas.h — the root of a screen-space UI: an overlay drawn over the 3D scene.
//
// Everything below a canvas is laid out against the screen and drawn in hierarchy order (later
// siblings on top). Canvases are drawn by ascending sorting order, so a canvas with a higher order
// lies over one with a lower order and catches the pointer first.
//
// A canvas below another canvas is part of its parent's layout; it keeps its parent's drawing
// order unless it overrides sorting, in which case its subtree is drawn with its own order (how a
// popup is lifted over the panels).
//
// JSON: { "type": "Canvas", "sortingOrder": 10, "overrideSorting": false,
//         "scaler": { "mode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
//                     "matchWidthOrHeight": 0.5 } }
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Canvas : public UiBehaviour {
 public:
  Canvas() : UiBehaviour(Kind::Canvas) {}

  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // Only meaningful for a nested canvas; a root canvas always uses its own order.
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool overrideSorting) { _overrideSorting = overrideSorting; }
  CanvasScaler& Scaler() { return _scaler; }
  const CanvasScaler& Scaler() const { return _scaler; }

  // The root canvas's factor for the current screen (layout units to pixels).
  float ScaleFactor() const;
  // No enabled canvas above it.
  bool IsRootCanvas() const;
  // The outermost enabled canvas of this canvas's tree (this one when it is the root).
  const Canvas& RootCanvas() const;
  // The order this canvas's own elements are drawn with.
  int EffectiveSortingOrder() const;

  void ReadFields(FieldReader& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  CanvasScaler _scaler;
};

}  // namespace engine
