#include "engine/ui/InputState.h"

namespace engine {

InputState& InputState::Get() {
  static InputState state;
  return state;
}

void InputState::BeginFrame(long long frameCount) {
  // Without a frame loop (frameCount < 0) every drain is a frame of its own.
  if (frameCount >= 0 && frameCount == frame) return;
  frame = frameCount;
  firstDown = false;
  firstUp = false;
}

}  // namespace engine
