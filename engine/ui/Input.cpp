/*
 * Answers pointer queries from the current Runtime's InputState, each through Read(), which first
 * makes sure the frame hooks are installed. The multi-touch setter writes that state directly, so
 * it needs a Runtime.
 */
#include "engine/ui/Input.h"

#include <iterator>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiFrameHooks.h"

namespace engine {
namespace {

// A query before any UI exists still wants this frame's samples routed from now on. Without a
// Runtime nothing is pressed.
const InputState& Read() {
  // Default values: no touches, position (0,0), multi-touch on.
  static const InputState none;
  if (!Runtime::Exists()) return none;
  UiFrameHooks::EnsureInstalled(Runtime::Current());
  return InputState::Get();
}

}  // namespace

bool Input::IsMultiTouchEnabled() { return Read().multiTouch; }

void Input::SetMultiTouchEnabled(bool enabled) {
  InputState::Get().multiTouch = enabled;
  // The switch is already off here, so handlers called while the other fingers are released see
  // the new setting.
  if (!enabled) EventSystem::DropAllButFirstFinger();
}

bool Input::GetPointerDown() { return Read().firstDown; }
bool Input::GetPointer() { return Read().firstHeld; }
bool Input::GetPointerUp() { return Read().firstUp; }
glm::vec2 Input::PointerPosition() { return Read().firstPosition; }
bool Input::IsPointerOverUi() { return Read().firstOverUi; }

int Input::TouchCount() { return static_cast<int>(Read().touches.size()); }

glm::vec2 Input::TouchPosition(int index) {
  const auto& touches = Read().touches;
  // With ids 0 and 3 down, index 1 gives finger 3 and index 2 gives (0,0).
  if (index < 0 || index >= static_cast<int>(touches.size())) return glm::vec2(0.0f);
  auto it = touches.begin();
  std::advance(it, index);
  return it->second;
}

void Input::Install(Runtime& runtime) { UiFrameHooks::EnsureInstalled(runtime); }

}  // namespace engine
