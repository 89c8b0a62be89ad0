#pragma once
// engine/render/BackKey.h — the phone's back key (Escape on a desktop).
//
// The window raises Pressed() once per key press (repeats are dropped) while it pumps events in the
// EarlyUpdate hook, so listeners run before Update. Tests and the headless simulation call Press().
// WasPressedThisFrame() is for code that polls from Update instead of listening.
#include "engine/core/Signal.h"

namespace engine {

class BackKey {
 public:
  static Sink<> Pressed();
  static void Press();
  static bool WasPressedThisFrame();
};

}  // namespace engine
