/*
 * Finds the current Runtime's input record and resets its one-frame flags.
 */
#include "engine/ui/InputState.h"

#include "engine/core/Runtime.h"

namespace engine {

InputState& InputState::Get() { return Runtime::Current().Service<InputState>(); }

void InputState::BeginFrame(long long frameCount) {
  // Repeated calls within a frame keep the presses and releases already recorded.
  if (frameCount == frame) return;
  frame = frameCount;
  firstDown = false;
  firstUp = false;
}

}  // namespace engine
