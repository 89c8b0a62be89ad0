/*
 * Turns gestures into pointer samples. Tap and Drag append steps to one queue, and Tick plays it
 * from the front, ending the frame after a step that pushes a sample. Press, MoveHeldTo and
 * Release bypass the queue and push at once, but share the position and the down flag with it.
 */
#include "game/autoplay/VirtualFinger.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/PointerInput.h"

namespace Game::Scripts {

void VirtualFinger::Tap(glm::vec2 screenPoint) {
  _steps.push_back({Step::Down, screenPoint});
  _steps.push_back({Step::Wait, screenPoint, 0.06f});
  _steps.push_back({Step::Up, screenPoint});
  _steps.push_back({Step::Wait, screenPoint, 0.1f});  // a person's taps are never back to back
}

void VirtualFinger::Drag(glm::vec2 from, glm::vec2 to, float seconds, float holdSeconds) {
  _steps.push_back({Step::Down, from});
  _steps.push_back({Step::MoveTo, to, seconds});
  _steps.push_back({Step::Wait, to, holdSeconds});
  _steps.push_back({Step::Up, to});
}

void VirtualFinger::Press(glm::vec2 screenPoint) {
  // Queued steps are dropped, or a later Tick would play their Up and lift the held finger.
  _steps.clear();
  // A finger that is already down is lifted first, so two Down samples never follow each other
  // here.
  if (_down) Push(engine::PointerSample::Up, _position);
  _down = true;
  _position = screenPoint;
  Push(engine::PointerSample::Down, screenPoint);
}

void VirtualFinger::MoveHeldTo(glm::vec2 screenPoint) {
  if (!_down || screenPoint == _position) return;
  _position = screenPoint;
  Push(engine::PointerSample::Move, screenPoint);
}

void VirtualFinger::Release() {
  if (!_down) return;
  _down = false;
  Push(engine::PointerSample::Up, _position);
}

void VirtualFinger::Push(int phase, glm::vec2 point) {
  engine::PointerInput::Push(
      {FingerId, static_cast<engine::PointerSample::Phase>(phase), point, engine::Time::RealtimeSinceStartup()});
}

void VirtualFinger::Tick(float deltaTime) {
  while (!_steps.empty()) {
    Step& step = _steps.front();
    switch (step.kind) {
      case Step::Down:
        _down = true;
        _position = _moveFrom = step.point;
        Push(engine::PointerSample::Down, step.point);
        _steps.pop_front();
        return;  // the press gets a frame of its own, as a real one does
      case Step::Up:
        _down = false;
        Push(engine::PointerSample::Up, step.point);
        _steps.pop_front();
        return;
      case Step::MoveTo: {
        _stepTime += deltaTime;
        // With 0.5 seconds and frames of 0.125, t runs 0.25, 0.5, 0.75, 1; a duration of zero
        // arrives in one frame.
        const float t = step.seconds > 0 ? std::min(1.0f, _stepTime / step.seconds) : 1.0f;
        _position = _moveFrom + (step.point - _moveFrom) * t;
        Push(engine::PointerSample::Move, _position);
        if (t >= 1.0f) {
          _stepTime = 0;
          _moveFrom = step.point;
          _steps.pop_front();
        }
        return;
      }
      case Step::Wait:
        _stepTime += deltaTime;
        if (_stepTime < step.seconds) return;
        // Time beyond the wait is dropped, so the next step starts from zero.
        _stepTime = 0;
        _steps.pop_front();
        break;  // the next step may start this frame
    }
  }
}

}  // namespace Game::Scripts
