#pragma once
// game/runner/SplineMovementController.h — drives the character along the level's path and lets
// the player steer it within the lane.
//
// Sits on the object that the path follower moves. Each press (re)starts the run: the run
// animation plays and the follower's speed eases from wherever it is to the running speed over
// 0.5 s, so a press while it is still easing up restarts the easing from the current speed. Each
// scaled drag moves the character body sideways, clamped to the lane, and leans the camera's
// focus point. The drag tutorial waits for the first touch; once it is gone the rig's pose blends
// in. At the end of the path, or when the component is disabled, input is let go.
//
// JSON: { "type": "SplineMovementController", "player": "@body", "focusPoint": "@focus",
//         "rig": "@figure", "inputSensitivity": 2000, "movementSpeed": 8, "moveRange": 2 }
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rig;
class SplineFollower;
}  // namespace engine

namespace Game::Scripts {

class AnimationController;
class FocusPointBehaviour;

class SplineMovementController : public engine::Component {
 public:
  static constexpr float SpeedEaseDuration = 0.5f;
  static constexpr float RigBlendDuration = 0.5f;
  static constexpr const char* StartHint = "Drag To Start";

  // The follower's end-of-path notification: stops the follower and lets go of input.
  void OnEndReached();

  float MoveRange() const { return _moveRange; }
  float MovementSpeed() const { return _movementSpeed; }
  float InputSensitivity() const { return _inputSensitivity; }
  engine::SplineFollower* Follower() const { return _splineController.Get(); }
  // Where the steered body stands across the lane, from -MoveRange() to MoveRange().
  float LaneOffset() const;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDisable() override { UnsubscribeInput(); }

 private:
  void StartRunning();
  void Steer(glm::vec3 delta);
  void UnsubscribeInput();

  engine::Ref<engine::GameObject> _player;
  float _inputSensitivity = 2000;
  float _movementSpeed = 8;
  engine::Ref<FocusPointBehaviour> _focusPointBehaviour;
  engine::Ref<engine::Rig> _rig;
  engine::Ref<engine::SplineFollower> _splineController;
  engine::Ref<AnimationController> _animationController;
  float _moveRange = 2;
  engine::TweenHandle _speedTween;
  engine::Connection _pointerDown;
  engine::Connection _dragging;
};

}  // namespace Game::Scripts
