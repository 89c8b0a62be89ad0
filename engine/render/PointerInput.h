#pragma once
// engine/render/PointerInput.h — raw pointer samples from the window, for the UI to route.
//
// The window layer pushes one sample per mouse or touch change while it pumps events (the
// EarlyUpdate hook); the UI drains them in the same frame. Samples are raw: no hit testing, no
// click detection, no multi-touch filtering — those are UI decisions.
//
// Design decisions:
// - Positions are in screen pixels with the origin at the bottom-left, y up, as phone engines
//   report touches, so the UI and Camera::ScreenPointToRay share one convention.
// - The mouse is pointer 0 and only produces samples while its left button is held, so a desktop
//   run behaves like a touch screen (no hover). Touches get the lowest free id from 0 up, like
//   finger indices; the mouse and a real touch screen are not expected at the same time.
// - Tests and the headless simulation push samples themselves through Push().
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Screen.h"

namespace engine {

struct PointerSample {
  enum Phase { Down, Move, Up };  // unscoped on purpose: PointerSample::Down reads well at call sites

  int id = 0;  // 0 for the mouse; finger index for touches
  Phase phase = Down;
  glm::vec2 screenPos{0.0f};  // pixels, origin bottom-left
  double time = 0;            // Time::RealtimeSinceStartup() when the event arrived
};

class PointerInput {
 public:
  static void Push(const PointerSample& sample);
  // The samples queued so far, oldest first; the queue is left empty.
  static std::vector<PointerSample> Drain();
  // Read without consuming (for debugging overlays).
  static const std::vector<PointerSample>& Pending();
  static void Clear();

  // Recording and replay: the filter sees each drained batch and returns what the UI gets (a
  // recorder passes it on unchanged; a replayer gives the recorded batch of the frame instead).
  using DrainFilter = std::function<std::vector<PointerSample>(std::vector<PointerSample> live)>;
  static void SetDrainFilter(DrainFilter filter);  // nullptr: none
};

}  // namespace engine
