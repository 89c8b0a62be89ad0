#pragma once
// engine/ui/InputState.h — what this frame's pointer input looked like (internal to engine_ui).
//
// Written by the event system as it routes the samples, read by engine::Input. One per Runtime
// (one of its services), so the multi-touch switch and held fingers never reach the next run.
#include <map>

#include <glm/glm.hpp>

namespace engine {

struct InputState {
  bool multiTouch = true;
  long long frame = -1;    // frame whose samples the per-frame flags describe
  bool firstDown = false;  // pointer 0 went down this frame
  bool firstUp = false;    // pointer 0 was lifted this frame
  bool firstHeld = false;
  bool firstOverUi = false;  // pointer 0's last press hit a UI raycast target
  glm::vec2 firstPosition{0.0f};
  std::map<int, glm::vec2> touches;  // counted fingers that are down, by id

  static InputState& Get();  // the current Runtime's (a programming error without one)
  // Clears the per-frame flags when a new frame has begun.
  void BeginFrame(long long frameCount);
};

}  // namespace engine
