#include "engine/ui/RectTransform.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void RectTransform::SetAnchorMin(const glm::vec2& anchor) { _anchorMin = anchor; }
void RectTransform::SetAnchorMax(const glm::vec2& anchor) { _anchorMax = anchor; }
void RectTransform::SetPivot(const glm::vec2& pivot) { _pivot = pivot; }

glm::vec2 RectTransform::AnchoredPosition() {
  AdoptTransformMove();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
  AdoptTransformMove();
  _anchoredPosition = position;
  // Keep the Transform in step right away, so a world position read before the next layout pass
  // already sees the move.
  PlaceInParent(_referencePoint);
}

void RectTransform::StretchToParent() {
  _anchorMin = glm::vec2(0.0f);
  _anchorMax = glm::vec2(1.0f);
  _sizeDelta = glm::vec2(0.0f);
  SetAnchoredPosition(glm::vec2(0.0f));
}

glm::vec2 RectTransform::RectSize() const { return UiLayout::Of(GetGameObject()).size; }

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const { return UiLayout::Of(GetGameObject()).ScreenCorners(); }

bool RectTransform::ContainsScreenPoint(const glm::vec2& point) const {
  return UiLayout::Of(GetGameObject()).Contains(point);
}

void RectTransform::Awake() {
  // Whatever the Transform held before the element existed is not a move to adopt: the authored
  // anchored position decides where the element starts.
  _writtenPosition = glm::vec2(GetTransform().LocalPosition());
}

void RectTransform::AdoptTransformMove() {
  if (!IsAwake()) return;
  const glm::vec2 local(GetTransform().LocalPosition());
  if (local == _writtenPosition) return;
  _anchoredPosition = local - _referencePoint;
  _writtenPosition = local;
}

void RectTransform::PlaceInParent(const glm::vec2& referencePoint) {
  AdoptTransformMove();
  _referencePoint = referencePoint;
  if (!IsAwake()) return;
  Transform& transform = GetTransform();
  const glm::vec2 local = referencePoint + _anchoredPosition;
  transform.SetLocalPosition(glm::vec3(local, transform.LocalPosition().z));
  _writtenPosition = local;
}

void RectTransform::ReadFields(FieldReader& fields) {
  fields.Field("anchorMin", _anchorMin);
  fields.Field("anchorMax", _anchorMax);
  fields.Field("pivot", _pivot);
  fields.Field("anchoredPosition", _anchoredPosition);
  fields.Field("sizeDelta", _sizeDelta);
}

}  // namespace engine
