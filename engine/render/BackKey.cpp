/*
 * Keeps one process-wide signal and the frame of the latest press, so listeners and polling code
 * both learn of it from the same Press() call.
 */
#include "engine/render/BackKey.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct BackKeyState {
  Signal<> pressed;
  long long pressedFrame = -1;
};
BackKeyState& State() {
  static BackKeyState state;
  return state;
}
}  // namespace

Sink<> BackKey::Pressed() { return State().pressed.Sink(); }

void BackKey::Press() {
  // Stored before raising, so a listener that polls already sees the press.
  State().pressedFrame = Runtime::Exists() ? Time::FrameCount() : -1;
  State().pressed.Raise();
}

bool BackKey::WasPressedThisFrame() {
  return Runtime::Exists() && State().pressedFrame >= 0 && State().pressedFrame == Time::FrameCount();
}

}  // namespace engine
