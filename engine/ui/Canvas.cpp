/*
 * Works out a canvas's place among nested canvases by walking up the parent objects on each call,
 * so no cached answer can go stale when canvases are switched or moved. The scale comes from the
 * outermost enabled canvas, the sorting order from the nearest one that sets its own. Enabling a
 * canvas lists it in the registry; disabling takes it off.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/UiFrameHooks.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Starts at the parent, so a canvas never finds itself, and passes over disabled canvases.
const Canvas* EnabledCanvasAbove(const GameObject& object) {
  for (const GameObject* o = object.Parent(); o != nullptr; o = o->Parent())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->IsEnabled()) return canvas;
  return nullptr;
}

}  // namespace

float Canvas::ScaleFactor() const {
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return RootCanvas()._scaler.ScaleFactorFor(screen);
}

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(GetGameObject()) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  while (const Canvas* above = EnabledCanvasAbove(root->GetGameObject())) root = above;
  return *root;
}

int Canvas::EffectiveSortingOrder() const {
  const Canvas* canvas = this;
  // A nested canvas with order 5 under a root with order 10 yields 10, or 5 once it overrides
  // sorting.
  while (!canvas->_overrideSorting) {
    const Canvas* above = EnabledCanvasAbove(canvas->GetGameObject());
    if (above == nullptr) break;
    canvas = above;
  }
  return canvas->_sortingOrder;
}

void Canvas::ReadFields(FieldReader& fields) {
  fields.Field("sortingOrder", _sortingOrder);
  fields.Field("overrideSorting", _overrideSorting);
  if (const nlohmann::json* scaler = fields.Raw("scaler")) _scaler.ReadFrom(*scaler, fields, "scaler");
}

void Canvas::OnEnable() {
  UiFrameHooks::EnsureInstalled(GetGameObject().GetRuntime());
  CanvasRegistry::Add(*this);
  // Placed at once, so code that puts UI objects at screen points through their world position
  // is right even before the first layout pass.
  if (IsRootCanvas()) UiLayout::CanvasRoot(*this);
}
void Canvas::OnDisable() { CanvasRegistry::Remove(*this); }

}  // namespace engine
