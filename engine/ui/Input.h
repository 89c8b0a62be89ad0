#pragma once
// engine/ui/Input.h — the pointer as gameplay code sees it, and the multi-touch switch.
//
// The event system reads the window's pointer samples once per frame, in the EarlyUpdate hook
// (after the window has pumped its events, before any Update), routes them to the UI and records
// here what the frame saw. Update, routines and LateUpdate of the same frame then read a stable
// picture:
//
//     if (engine::Input::GetPointerDown() && !engine::Input::IsPointerOverUi())
//       camera.ScreenPointToRay(engine::Input::PointerPosition());
//
// Design decisions:
// - "The pointer" is pointer 0: the mouse, or the finger that touched an empty screen (fingers
//   take the lowest free id); TouchCount() and TouchPosition() give the others when multi-touch
//   is on.
// - With multi-touch off, only the first finger that went down counts, until it is lifted; every
//   other finger is ignored by the UI and by these queries alike, so a second finger can neither
//   press a button nor steer. Switching it off while several fingers are down releases all but
//   the first at once, without clicks.
// - The routing hook runs after the window's event pump only if it was added later; that holds
//   when the window opens before the first scene loads (canvases and queries add the hook).
// - A press and release within one frame still reads as down and up in that frame.
#include <glm/glm.hpp>

namespace engine {

class Runtime;

class Input {
 public:
  static bool IsMultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // The first finger, this frame.
  static bool GetPointerDown();        // went down this frame
  static bool GetPointer();            // is down at the end of this frame's input
  static bool GetPointerUp();          // was lifted this frame
  static glm::vec2 PointerPosition();  // last known position of the first finger (pixels, bottom-left)
  // Whether the first finger's last press hit a UI raycast target (a button, a panel, the touch
  // catcher). Decided at the press and kept until the next one, so a drag that starts on a
  // button and leaves it still counts as UI input.
  static bool IsPointerOverUi();

  // Fingers currently down (only the first one with multi-touch off).
  static int TouchCount();
  // Position of the index-th finger that is down, lowest id first; (0,0) when there is none.
  static glm::vec2 TouchPosition(int index);

  // Installs the frame hooks on this runtime once (later calls do nothing); the first canvas and
  // the first query install them by themselves, so only an app that needs input before it has any
  // UI calls this.
  static void Install(Runtime& runtime);
};

}  // namespace engine
