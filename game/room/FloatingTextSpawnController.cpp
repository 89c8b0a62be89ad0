/*
 * Builds floating messages from a template and starts their animation. Both SpawnFloatingText
 * overloads go through Build, which picks the parent object, instantiates the template and fills
 * in text, size and colour; the overload then places the element and triggers its tween. The
 * camera and the parent are cached when the component wakes and looked up again once the cached
 * reference is empty. Callers get null when the template cannot be shown.
 */
#include "game/room/FloatingTextSpawnController.h"

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/room/FloatingTextElement.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "navigation/models/PanelView.h"

namespace Game::Scripts {
namespace {

constexpr const char* InGamePanelContentType = "InGamePanel";

// Gives null both when there is no panel manager and when it does not know the panel, which it
// reports by throwing; Target then falls back to this component's own object.
engine::GameObject* InGamePanelView() {
  TarvoNavigation::PanelManager* panels = TarvoNavigation::Nav::Panel();
  if (panels == nullptr) return nullptr;
  try {
    TarvoNavigation::Models::PanelView* view = panels->GetPanelView(InGamePanelContentType);
    return view != nullptr ? &view->GetGameObject() : nullptr;
  } catch (const std::invalid_argument&) {
    // A panel manager without the in-game panel: the texts use the fallback target.
    return nullptr;
  }
}

}  // namespace

void FloatingTextSpawnController::ReadFields(engine::FieldReader& fields) {
  fields.Required("floatingTextTemplate", _floatingTextTemplate);
}

void FloatingTextSpawnController::Initialize() {
  _mainCamera = engine::Camera::Main();
  _targetCanvas = InGamePanelView();
}

// Asks again on each call while no view is held, so a panel that appears after Initialize is still
// picked up by the next message.
engine::GameObject* FloatingTextSpawnController::Target() {
  if (_targetCanvas.Get() == nullptr) _targetCanvas = InGamePanelView();
  if (engine::GameObject* target = _targetCanvas.Get()) return target;
  return &GetGameObject();
}

// Parents the copy under Target() before anything is set on it. A template that loads but lacks
// the element component is destroyed again, so that a failed call leaves no stray object on the
// canvas.
FloatingTextElement* FloatingTextSpawnController::Build(const std::string& text, float size, const glm::vec4& color) {
  std::string error;
  engine::GameObject* object = engine::Assets::Instantiate(_floatingTextTemplate, Target(), &error);
  FloatingTextElement* element = object != nullptr ? object->GetComponent<FloatingTextElement>() : nullptr;
  if (element == nullptr) {
    engine::log::Error("FloatingTextSpawnController: cannot show \"" + text +
                       "\": " + (object == nullptr ? error : "the template has no FloatingTextElement"));
    if (object != nullptr) engine::Runtime::Current().Destroy(*object);
    return nullptr;
  }
  element->UpdateText(text);
  element->UpdateSize(size);
  element->UpdateColor(color);
  return element;
}

FloatingTextElement* FloatingTextSpawnController::SpawnFloatingText(const std::string& text, float size,
                                                                    const glm::vec4& color) {
  FloatingTextElement* element = Build(text, size, color);
  if (element == nullptr) return nullptr;
  if (auto* rect = element->GetGameObject().GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(glm::vec2(0.0f));
  element->TriggerFloatTween();
  return element;
}

FloatingTextElement* FloatingTextSpawnController::SpawnFloatingText(const std::string& text,
                                                                    const glm::vec3& worldPosition,
                                                                    const glm::vec2& screenSpaceOffset, float size,
                                                                    const glm::vec4& color) {
  if (_mainCamera.Get() == nullptr) _mainCamera = engine::Camera::Main();
  FloatingTextElement* element = Build(text, size, color);
  if (element == nullptr) return nullptr;
  // The point is projected once, so the message does not follow the world point afterwards. A
  // projection of (400, 300) with an offset of (0, 50) puts it at (400, 350); depth is dropped to
  // 0. Without a camera the offset alone is the position.
  glm::vec3 screen = _mainCamera.Get() != nullptr ? _mainCamera->WorldToScreenPoint(worldPosition) : glm::vec3(0.0f);
  element->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  element->GetTransform().SetPosition(glm::vec3(screen.x + screenSpaceOffset.x, screen.y + screenSpaceOffset.y, 0.0f));
  element->TriggerFloatTween();
  return element;
}

}  // namespace Game::Scripts
