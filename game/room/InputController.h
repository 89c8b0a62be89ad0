#pragma once
// game/room/InputController.h — turns the player's touches into game events.
//
// It takes the pointer events of a full-screen touch catcher (a UI raycast target below every
// button, so a press on a button never reaches the game), waits until a drag has moved past a
// small threshold, converts positions by the configured InputType and raises static events for
// the hand, the runner and the tutorials. The catcher is a child of this object: switching input
// off deactivates it, and no pointer event arrives until input is switched on again.
//
// JSON: { "type": "InputController", "raycastCatcher": "@catcher", "inputType": 2 }
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Signal.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"
#include "foundation/log/TavLog.h"
#include "foundation/utils/SingletonBehaviour.h"
#include "game/room/InputType.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace Game::Scripts {

class InputController : public TarvoUtils::SingletonBehaviour<InputController>,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  static constexpr const char* WaitJoystickCoroutineKey = "WaitForJoystick";
  // Inches the finger must move before a drag counts; times the screen's dpi gives pixels.
  static constexpr float InitialInputTreshold() { return 0.005f; }

  static bool IsPressed();

  static engine::Sink<bool> Pressed();
  static engine::Sink<glm::vec2> PointerDown();
  static engine::Sink<> PointerUp();
  static engine::Sink<glm::vec3> DragBegin();
  static engine::Sink<glm::vec2, glm::vec2> Dragging();
  static engine::Sink<glm::vec3, glm::vec3> DragInProgress();
  static engine::Sink<glm::vec3, glm::vec3> ScaledDragging();
  static engine::Sink<const engine::PointerEventData&> DragEnd();

  // Whether a live controller is in the scene; unlike Instance() this never logs.
  static bool Exists();

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

  void Toggle(bool on);
  void Reset();

  bool Idle() const { return _idle; }
  bool IsActive() const { return _active; }
  engine::Camera* MainCamera();
  InputType GetInputType() const { return _inputType; }
  void SetInputType(InputType type) { _inputType = type; }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void OnAwake() override {}
  void Start() override;
  void OnDestroy() override;

 private:
  glm::vec2 CalculateInputDirection(const engine::PointerEventData& e) const;
  static glm::vec2 Scaled(glm::vec2 position);
  engine::Routine WaitForJoystickEnabled();
  void OnJoystickWaitFinished(const engine::PointerEventData& e);

  InputType _inputType = InputType::ScaledScreenSpace;
  engine::Ref<engine::Image> _raycastCatcher;
  engine::Ref<engine::Camera> _mainCamera;
  bool _active = true;
  glm::vec2 _halfScreen{0.0f};
  bool _joystickEnabled = false;
  bool _idle = false;
  glm::vec3 _lastScaledDragPos{0.0f};
  std::optional<engine::PointerEventData> _cachedEvent;
  std::optional<engine::PointerEventData> _lastBeginEvent;
  TarvoLog::TavLog _log{"InputController", TarvoLog::DebugLevels::Info};
};

}  // namespace Game::Scripts
