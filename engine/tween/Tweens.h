#pragma once
// engine/tween/Tweens.h — the shortcuts that create tweens, and the runner-wide controls.
//
// A shortcut on a transform sets that transform as the tween's target (so Kill(&transform) stops
// it) and links the tween to the transform's object. Positions and rotations without "Local" are
// world values. Angles are Euler degrees (see Transform.h for the axis order). Durations are in
// seconds; a duration of 0 or less (or not a number) jumps to the end value in the first frame.
// Making a tween needs a Runtime (Runtime::Current()); the tween then belongs to it and is
// forgotten, without callbacks, when that Runtime is destroyed.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tweens {

// Any value reached through a getter and a setter.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenHandle To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
TweenHandle To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
TweenHandle To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
               float duration);  // colours
TweenHandle To(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat end,
               float duration);  // shortest arc
// Whole numbers (counters): every step is rounded to the nearest integer, counted without float
// error however large. A name of its own: an overload of To would catch To(get, set, 1, d).
// SetRelative does not apply.
TweenHandle ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);

TweenHandle Move(Transform& transform, glm::vec3 end, float duration);
TweenHandle MoveX(Transform& transform, float end, float duration);
TweenHandle MoveY(Transform& transform, float end, float duration);
TweenHandle MoveZ(Transform& transform, float end, float duration);
TweenHandle LocalMove(Transform& transform, glm::vec3 end, float duration);
TweenHandle LocalMoveX(Transform& transform, float end, float duration);
TweenHandle LocalMoveY(Transform& transform, float end, float duration);
TweenHandle LocalMoveZ(Transform& transform, float end, float duration);

TweenHandle Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
// Quaternion tweens take the shortest arc; their Incremental loops play as Restart. With
// SetRelative, Euler rotations turn by exactly the given angles (no shortest-way wrapping).
TweenHandle RotateQuaternion(Transform& transform, glm::quat end, float duration);
// Turns the object about the vertical axis only, until its forward (+Z) faces the target's
// direction on the horizontal plane. A target straight above or below leaves the rotation as is.
TweenHandle LookAtY(Transform& transform, glm::vec3 worldTarget, float duration);

TweenHandle Scale(Transform& transform, glm::vec3 end, float duration);  // local scale
TweenHandle Scale(Transform& transform, float uniform, float duration);

// Punches shake the local value out along `punch` and back, `vibrato` swings a second, each swing
// smaller than the one before, and end exactly where they started. elasticity 0..1: how far the
// swings go past the start the other way (0: never, 1: as far as towards the punch).
TweenHandle PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Runs `call` once after `seconds` of the given time.
TweenHandle DelayedCall(float seconds, std::function<void()> call, TimeMode mode = TimeMode::Scaled);

SequenceHandle MakeSequence();

// Kills every running tween of that target (tweens placed in sequences belong to their sequence
// and are left alone). complete=true: each jumps to its end first. Returns how many were killed.
// A null target kills nothing.
int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);
int PlayingCount();  // running tweens and sequences that are not paused
int ActiveCount();   // running tweens and sequences, paused ones included

}  // namespace engine::tweens
