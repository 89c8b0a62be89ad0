#pragma once
// game/autoplay/VirtualFinger.h — one finger that taps and drags through the pointer input.
//
// It produces the same samples a touch screen does (down, a move per frame, up), pushed where
// the window pushes them, so the UI and the game take them exactly as a player's touches.
// A gesture is queued and then played out over the following frames; one runs at a time.
#include <deque>

#include <glm/glm.hpp>

namespace Game::Scripts {

class VirtualFinger {
 public:
  static constexpr int FingerId = 0;

  // Press and release at a point, the release a few frames later, as a quick tap is.
  void Tap(glm::vec2 screenPoint);
  // Press at from, move to to over the given time (moves every frame), hold there, release.
  void Drag(glm::vec2 from, glm::vec2 to, float seconds, float holdSeconds = 0.05f);
  // Press and stay down, following MoveHeldTo, until Release.
  void Press(glm::vec2 screenPoint);
  void MoveHeldTo(glm::vec2 screenPoint);
  void Release();

  bool IsBusy() const { return !_steps.empty(); }
  bool IsDown() const { return _down; }
  // Plays this frame's part of the gesture; call once per frame.
  void Tick(float deltaTime);

 private:
  struct Step {
    enum Kind { Down, MoveTo, Wait, Up } kind;
    glm::vec2 point{0.0f};
    float seconds = 0;  // MoveTo: time to get there; Wait: time to stay
  };
  void Push(int phase, glm::vec2 point);

  std::deque<Step> _steps;
  glm::vec2 _position{0.0f};
  glm::vec2 _moveFrom{0.0f};
  float _stepTime = 0;
  bool _down = false;
};

}  // namespace Game::Scripts
