/*
 * Receives pointer events from the touch catcher and republishes them as file-wide signals that
 * listeners reach through static sinks, so nobody needs a controller instance to subscribe. A drag
 * starts a wait that polls a flag each frame; the drag handler sets that flag once the finger has
 * moved far enough, and the finished wait announces the beginning. ScaledScreenSpace reports
 * through its own signal, apart from the path used by the other input types. Toggling input drops
 * the pending wait and decides whether the next drag must announce its beginning again.
 */
#include "game/room/InputController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "foundation/routines/CoroutineController.h"

namespace Game::Scripts {

namespace {
// One flag for the whole process rather than per controller, so it outlives any instance; Reset()
// or a pointer up clears it.
bool& PressedFlag() {
  static bool pressed = false;
  return pressed;
}
glm::vec3 Flat(glm::vec2 v) { return {v.x, v.y, 0.0f}; }

engine::Signal<bool> pressedSignal;
engine::Signal<glm::vec2> pointerDownSignal;
engine::Signal<> pointerUpSignal;
engine::Signal<glm::vec3> dragBeginSignal;
engine::Signal<glm::vec2, glm::vec2> draggingSignal;
engine::Signal<glm::vec3, glm::vec3> dragInProgressSignal;
engine::Signal<glm::vec3, glm::vec3> scaledDraggingSignal;
engine::Signal<const engine::PointerEventData&> dragEndSignal;
}  // namespace

bool InputController::IsPressed() { return PressedFlag(); }

engine::Sink<bool> InputController::Pressed() { return pressedSignal.Sink(); }
engine::Sink<glm::vec2> InputController::PointerDown() { return pointerDownSignal.Sink(); }
engine::Sink<> InputController::PointerUp() { return pointerUpSignal.Sink(); }
engine::Sink<glm::vec3> InputController::DragBegin() { return dragBeginSignal.Sink(); }
engine::Sink<glm::vec2, glm::vec2> InputController::Dragging() { return draggingSignal.Sink(); }
engine::Sink<glm::vec3, glm::vec3> InputController::DragInProgress() { return dragInProgressSignal.Sink(); }
engine::Sink<glm::vec3, glm::vec3> InputController::ScaledDragging() { return scaledDraggingSignal.Sink(); }
engine::Sink<const engine::PointerEventData&> InputController::DragEnd() { return dragEndSignal.Sink(); }

// A controller already marked for destruction, or sitting on an object that is, counts as absent.
bool InputController::Exists() {
  if (!engine::Runtime::Exists()) return false;
  for (InputController* candidate : engine::Runtime::Current().FindObjectsOfType<InputController>())
    if (!candidate->IsDestroyPending() && !candidate->GetGameObject().IsDestroyPending()) return true;
  return false;
}

void InputController::ReadFields(engine::FieldReader& fields) {
  fields.Ref("raycastCatcher", _raycastCatcher);
  int type = static_cast<int>(_inputType);
  fields.Field("inputType", type);
  // An unknown authored value converts positions as they are (see CalculateInputDirection).
  _inputType = static_cast<InputType>(type);
}

void InputController::Start() {
  _joystickEnabled = false;
  _idle = false;
  // Only ScreenSpace uses this centre. It is measured once, so a later change of screen size does
  // not move it.
  _halfScreen = glm::vec2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                          static_cast<float>(engine::Screen::Height()) * 0.5f);
}

void InputController::OnDestroy() {
  // The threshold wait reads this component; it must not outlive it.
  if (TarvoCoroutine::CoroutineController::IsCoroutineRunning(WaitJoystickCoroutineKey))
    TarvoCoroutine::CoroutineController::StopCoroutine(WaitJoystickCoroutineKey);
}

// Looked up again whenever the cached reference is empty, for example after the previous camera
// was destroyed.
engine::Camera* InputController::MainCamera() {
  if (_mainCamera.Get() == nullptr) _mainCamera = engine::Camera::Main();
  return _mainCamera.Get();
}

// Divides by the screen size: x = 540 on a 1080-pixel-wide screen gives 0.5.
glm::vec2 InputController::Scaled(glm::vec2 position) {
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  // A zero-sized screen (minimised window) must not turn positions into NaN.
  return {width > 0 ? position.x / width : 0.0f, height > 0 ? position.y / height : 0.0f};
}

glm::vec2 InputController::CalculateInputDirection(const engine::PointerEventData& e) const {
  switch (_inputType) {
    case InputType::LocalJoystick: return e.position - e.pressPosition;
    case InputType::ScreenSpace: return e.position - _halfScreen;
    case InputType::ScaledScreenSpace: return Scaled(e.position);
  }
  return e.position;
}

// PointerDown goes out before the flag changes, so its listeners still read IsPressed() as false,
// while Pressed listeners read true. The pressed state is tracked even when _active is false.
void InputController::OnPointerDown(const engine::PointerEventData& e) {
  if (_active) pointerDownSignal.Raise(e.pressPosition);
  PressedFlag() = true;
  pressedSignal.Raise(true);
}

void InputController::OnPointerUp(const engine::PointerEventData& /*e*/) {
  if (_active) pointerUpSignal.Raise();
  // Lifting the finger before the threshold is passed ends the wait here, so no DragBegin follows
  // for that touch.
  if (TarvoCoroutine::CoroutineController::IsCoroutineRunning(WaitJoystickCoroutineKey))
    TarvoCoroutine::CoroutineController::StopCoroutine(WaitJoystickCoroutineKey);
  PressedFlag() = false;
  pressedSignal.Raise(false);
  _cachedEvent.reset();
}

engine::Routine InputController::WaitForJoystickEnabled() {
  while (!_joystickEnabled) co_yield engine::WaitForNextFrame();
}

void InputController::OnBeginDrag(const engine::PointerEventData& e) {
  // Seeds the last position, so the first delta is measured from this drag's start and not from
  // the end of the previous one.
  if (_inputType == InputType::ScaledScreenSpace) _lastScaledDragPos = Flat(Scaled(e.position));
  engine::Ref<InputController> self(this);
  // Override replaces a wait still running under the same key, so at most one is pending. The
  // callback holds a Ref because the controller may be gone when it runs, and a stopped wait
  // announces nothing.
  TarvoCoroutine::CoroutineController::StartCoroutine(
      WaitForJoystickEnabled(), WaitJoystickCoroutineKey, TarvoCoroutine::IfExists::Override, [self, e](bool stopped) {
        if (InputController* controller = self.Get(); controller != nullptr && !stopped)
          controller->OnJoystickWaitFinished(e);
      });
}

// While input is off the event is cached instead of raised, and OnDrag announces the beginning
// once input is active.
void InputController::OnJoystickWaitFinished(const engine::PointerEventData& e) {
  _idle = false;
  if (_active) {
    dragBeginSignal.Raise(glm::vec3(e.pressPosition, 0.0f));
    _lastBeginEvent = e;
  } else {
    _cachedEvent = e;
  }
}

void InputController::OnDrag(const engine::PointerEventData& e) {
  // Dots per inch times 0.005 gives pixels: at 400 dpi the finger must move more than 2 pixels.
  // The flag then holds until the drag ends or input is toggled.
  if (!_joystickEnabled && glm::distance(e.position, e.pressPosition) > engine::Screen::Dpi() * InitialInputTreshold())
    _joystickEnabled = true;

  // This mode raises ScaledDragging alone and returns, so neither the threshold nor _active holds
  // it back. Moving from 0.40 to 0.45 of the width gives a delta of 0.05.
  if (_inputType == InputType::ScaledScreenSpace) {
    const glm::vec3 p = Flat(Scaled(e.position));
    const glm::vec3 delta = p - _lastScaledDragPos;
    _lastScaledDragPos = p;
    scaledDraggingSignal.Raise(p, delta);
    return;
  }
  if (_inputType == InputType::LocalJoystick && !_joystickEnabled) return;

  const glm::vec2 d = CalculateInputDirection(e);
  engine::Camera* camera = MainCamera();
  const float yaw = camera == nullptr ? 0.0f : camera->GetTransform().EulerAngles().y;
  // Screen up becomes world +Z, turned by the camera's yaw only, so pitch never tilts the
  // direction off the ground plane. With a yaw of 90 degrees, d = (0, 1) becomes (1, 0, 0).
  const glm::vec3 world = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::vec3(d.x, 0.0f, d.y);
  if (!_active) return;
  // Only the presence of the cached event matters; the position comes from the current event.
  // Clearing it keeps DragBegin to one per cached event.
  if (_cachedEvent) {
    dragBeginSignal.Raise(glm::vec3(e.pressPosition, 0.0f));
    _cachedEvent.reset();
  }
  draggingSignal.Raise(e.position, e.delta);
  dragInProgressSignal.Raise(world, Flat(d));
}

void InputController::OnEndDrag(const engine::PointerEventData& e) {
  _joystickEnabled = false;
  _idle = true;
  if (_active) {
    dragEndSignal.Raise(e);
  } else {
    _cachedEvent.reset();
  }
}

void InputController::Toggle(bool on) {
  _joystickEnabled = false;
  _active = on;
  if (engine::Image* catcher = _raycastCatcher.Get()) catcher->GetGameObject().SetActive(on);
  if (on && IsPressed()) {
    if (_lastBeginEvent) {
      const engine::PointerEventData replay = *_lastBeginEvent;
      OnDrag(replay);
    }
    // An empty event serves as a marker: the finger is already down, so the next drag handled
    // outside ScaledScreenSpace raises DragBegin first. It is set after the replay, which would
    // otherwise use it up.
    _cachedEvent = engine::PointerEventData{};
  }
  if (TarvoCoroutine::CoroutineController::IsCoroutineRunning(WaitJoystickCoroutineKey))
    TarvoCoroutine::CoroutineController::StopCoroutine(WaitJoystickCoroutineKey);
}

// Clears the pressed state by hand because switching input off deactivates the catcher, which then
// delivers no pointer up. Pressed(false) is raised even if nothing was held.
void InputController::Reset() {
  PressedFlag() = false;
  pressedSignal.Raise(false);
  Toggle(false);
}

}  // namespace Game::Scripts
