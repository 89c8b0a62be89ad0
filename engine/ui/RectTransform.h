#pragma once
// engine/ui/RectTransform.h — the rectangle of a UI element inside its parent's rectangle.
//
// Lives beside the object's Transform. The Transform still holds the element's local scale and
// rotation (so the generic scale and rotation tweens work on UI), and its local position is kept
// in step with the anchored position, so an element's world position is its place on the screen
// in pixels (origin bottom-left, y up) and code that moves or re-parents the Transform keeps
// working.
//
// Semantics, as phone engines define them:
//   - the anchors are fractions of the parent's rectangle (0,0 bottom-left .. 1,1 top-right);
//   - the element's size is (anchorMax - anchorMin) * parentSize + sizeDelta;
//   - the pivot is a fraction of the element's own rectangle; rotation and scale turn about it;
//   - anchoredPosition is the pivot's offset from the anchor reference point, the point that
//     lies at the pivot's fraction between anchorMin and anchorMax.
//
// Design decisions:
// - The anchored position is the truth. When something else moves the Transform (a position
//   tween, SetParent keeping the world pose), the new local position is adopted as a new anchored
//   position the next time the element is read or laid out; the size never follows such a move.
// - Screen rectangles are computed from the parent chain on demand and again by the layout pass
//   every frame, so nothing is ever cached across a change that the tree does not know about.
#include <array>

#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class FieldReader;

class RectTransform : public UiBehaviour {
 public:
  RectTransform() : UiBehaviour(Kind::RectTransform) {}

  // --- authored layout ---
  const glm::vec2& AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(const glm::vec2& anchor);
  const glm::vec2& AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(const glm::vec2& anchor);
  const glm::vec2& Pivot() const { return _pivot; }
  void SetPivot(const glm::vec2& pivot);
  glm::vec2 AnchoredPosition();
  void SetAnchoredPosition(const glm::vec2& position);
  const glm::vec2& SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }
  // Stretches over the whole parent with no margin (a full-screen background, a dimming layer).
  void StretchToParent();

  // --- computed, in screen pixels ---
  // The element's own size in its local units (before its and its parents' scale).
  glm::vec2 RectSize() const;
  // Corners on the screen: bottom-left, bottom-right, top-right, top-left (as Draw2D::DrawQuad).
  std::array<glm::vec2, 4> ScreenCorners() const;
  bool ContainsScreenPoint(const glm::vec2& point) const;

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  friend class UiLayout;  // reads the authored fields and places the element

  // The reference point is where anchoredPosition (0, 0) puts the pivot, in the parent's local
  // space; the layout pass hands it in. Moves by others are adopted first.
  void PlaceInParent(const glm::vec2& referencePoint);
  void AdoptTransformMove();

  glm::vec2 _anchorMin{0.5f};  // anchors: fractions of the parent rectangle
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};             // fraction of the own rectangle
  glm::vec2 _anchoredPosition{0.0f};  // pivot offset from the anchor reference point, parent units
  glm::vec2 _sizeDelta{100.0f};       // size beyond the anchors' span
  glm::vec2 _referencePoint{0.0f};    // last reference point the layout used
  glm::vec2 _writtenPosition{0.0f};   // local position this component last wrote to the Transform
};

}  // namespace engine
