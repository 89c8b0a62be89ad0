/*
 * Turns requests to animate transforms, callback values, timed calls and sequences into tweens
 * held by one shared runner. Value tweens carry their value as a vec4, so one getter and setter
 * shape serves floats, vectors, quaternions and counters, while a mix mode says how to blend it.
 * The public functions wrap typed accessors in lambdas and pass them through Value or OnTransform
 * to MakeValueTween, which fills a runner slot and returns a handle. Settings beyond its
 * parameters, such as punch waypoints, are written into the slot straight after creation. Killing
 * and counting reach the runner only if it already exists.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/internal/TweenFactory.h"
#include "engine/tween/internal/TweenRunner.h"
#include "engine/tween/internal/TweenValues.h"

namespace engine::tweens {
namespace {

using tween_detail::FromQuat;
using tween_detail::ToQuat;
using tween_detail::TweenKind;
using tween_detail::ValueMix;
using Getter = std::function<glm::vec4()>;
using Setter = std::function<void(const glm::vec4&)>;

// For code that creates tweens, since Instance makes the runner when there is none. Kill and the
// counts go through Existing instead.
TweenRunner& Runner() { return TweenRunner::Instance(); }

// No target and no life token are passed, so the caller must keep alive whatever the callbacks
// refer to for as long as the tween may run.
TweenHandle Value(Getter get, Setter set, glm::vec4 end, float duration, ValueMix mix = ValueMix::Linear) {
  return tween_detail::MakeValueTween(std::move(get), std::move(set), end, duration, {}, mix);
}

// A tween of something on a transform: the transform is its target, its object its life.
TweenHandle OnTransform(Transform& transform, Getter get, Setter set, glm::vec4 end, float duration,
                        ValueMix mix = ValueMix::Linear, bool shortestAngles = false) {
  TweenHandle handle = tween_detail::MakeValueTween(std::move(get), std::move(set), end, duration,
                                                    {&transform, transform.GetGameObject().LifeToken(), true}, mix);
  // MakeValueTween has no parameter for this flag, so it is written into the slot afterwards. The
  // tween was made just above, which is why the result of Find is used without a null check.
  Runner().Find(*handle)->shortestAngles = shortestAngles;
  return handle;
}

glm::vec4 Pack(const glm::vec3& v) { return glm::vec4(v, 0.0f); }
glm::vec4 Pack(float x) { return glm::vec4(x, 0.0f, 0.0f, 0.0f); }

// One axis of a vector property: the other axes are left as they are at every step.
template <class Get, class Put>
TweenHandle Axis(Transform& transform, int axis, float end, float duration, Get get, Put put) {
  // The lambdas run after this call has returned and hold only this raw pointer. The life token
  // attached by OnTransform is what ties the tween to the object.
  Transform* t = &transform;
  // The animated axis travels in x whatever its index. For axis 2 and end 5 the getter yields (z,
  // 0, 0, 0), the end is (5, 0, 0, 0), and the setter writes v.x to value[2].
  return OnTransform(
      transform, [t, axis, get] { return Pack((t->*get)()[axis]); },
      [t, axis, get, put](const glm::vec4& v) {
        // The vector is read afresh at every step so that MoveX and MoveZ can run together on one
        // transform. A copy kept from the start would undo the other tween's progress.
        glm::vec3 value = (t->*get)();
        value[axis] = v.x;
        (t->*put)(value);
      },
      Pack(end), duration);
}

using WorldGet = glm::vec3 (Transform::*)() const;
using WorldPut = void (Transform::*)(const glm::vec3&);
using LocalGet = const glm::vec3& (Transform::*)() const;

// LocalAxisAdd works on quaternions and the other modes on Euler degrees; `local` only picks which
// pair of accessors is used.
TweenHandle Euler(Transform& transform, glm::vec3 degrees, float duration, RotateMode mode, bool local) {
  Transform* t = &transform;
  if (mode == RotateMode::LocalAxisAdd) {
    Getter get =
        local ? Getter([t] { return FromQuat(t->LocalRotation()); }) : Getter([t] { return FromQuat(t->Rotation()); });
    Setter set = local ? Setter([t](const glm::vec4& q) { t->SetLocalRotation(ToQuat(q)); })
                       : Setter([t](const glm::vec4& q) { t->SetRotation(ToQuat(q)); });
    // The getter and setter deal in quaternions while the end holds degrees, so the two cannot be
    // blended component by component. AxisAdd marks that difference for the runner.
    return OnTransform(transform, std::move(get), std::move(set), Pack(degrees), duration, ValueMix::AxisAdd);
  }
  Getter get =
      local ? Getter([t] { return Pack(t->LocalEulerAngles()); }) : Getter([t] { return Pack(t->EulerAngles()); });
  Setter set = local ? Setter([t](const glm::vec4& v) { t->SetLocalEulerAngles(glm::vec3(v)); })
                     : Setter([t](const glm::vec4& v) { t->SetEulerAngles(glm::vec3(v)); });
  // Only Fast asks for the shortest angles. Other modes reaching this point blend the degrees as
  // given, so going from 0 to 360 is a full turn.
  return OnTransform(transform, std::move(get), std::move(set), Pack(degrees), duration, ValueMix::Linear,
                     mode == RotateMode::Fast);
}

// The path of a punch: out along `punch`, then swings that shrink evenly to nothing, each going
// past the start by `elasticity` of its size, all of equal length.
void BuildPunch(TweenRunner::State& s, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  // There are at least two swings because the strength below divides by swings - 1. This also
  // covers a zero or negative vibrato or duration. Vibrato 10 over 0.5 seconds gives 5 swings.
  const int swings = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * duration)));
  // std::clamp would pass NaN through, so a non-finite elasticity is replaced by 1 instead.
  elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  s.waypoints.resize(static_cast<std::size_t>(swings));
  s.segmentEnds.resize(static_cast<std::size_t>(swings));
  for (int k = 0; k < swings; ++k) {
    // Strength falls from 1 to 0 in equal steps. With 5 swings and elasticity 1 the factors on
    // `punch` are 1, -0.75, 0.5, -0.25 and 0, and the segments end at 0.2, 0.4, 0.6, 0.8 and 1.
    const float strength = 1.0f - static_cast<float>(k) / static_cast<float>(swings - 1);
    // Even swings go towards the punch and odd ones to the far side. Elasticity 0 turns each odd
    // waypoint into the start itself.
    const float side = k % 2 == 0 ? 1.0f : -elasticity;
    s.waypoints[static_cast<std::size_t>(k)] = Pack(punch * (strength * side));
    s.segmentEnds[static_cast<std::size_t>(k)] = static_cast<float>(k + 1) / static_cast<float>(swings);
  }
  // The last waypoint and segment end are set exactly rather than left to the arithmetic above:
  // the property must return to its start, and the path must fill the whole duration.
  s.waypoints.back() = glm::vec4(0.0f);
  s.segmentEnds.back() = 1.0f;
}

// The tween is made first and its path is filled in before the handle is returned, so no caller
// holds a Waypoints tween without waypoints. The end of zero agrees with the last waypoint.
TweenHandle Punch(Transform& transform, Getter get, Setter set, glm::vec3 punch, float duration, int vibrato,
                  float elasticity) {
  TweenHandle handle =
      OnTransform(transform, std::move(get), std::move(set), glm::vec4(0.0f), duration, ValueMix::Waypoints);
  BuildPunch(*Runner().Find(*handle), punch, duration, vibrato, elasticity);
  return handle;
}

}  // namespace

}  // namespace engine::tweens

namespace engine::tween_detail {

// The getter is stored, not called, so the start value is not read at creation. Changes made to
// the property before the tween starts still count.
TweenHandle MakeValueTween(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, glm::vec4 end,
                           float duration, TweenOwner owner, ValueMix mix) {
  TweenRunner& runner = TweenRunner::Instance();
  const std::uint32_t slot = runner.Create(TweenKind::Tweener);
  TweenRunner::State& s = runner.At(slot);
  s.get = std::move(get);
  s.set = std::move(set);
  s.end = end;
  // Seconds is applied here and to the delay in DelayedCall, so both kinds of time follow the same
  // rule.
  s.duration = TweenRunner::Seconds(duration);
  s.mix = mix;
  s.target = owner.target;
  s.linked = owner.linked;
  s.life = std::move(owner.life);
  return runner.MakeHandle<Tween>(slot);
}

}  // namespace engine::tween_detail

namespace engine::tweens {

// The wrappers take the callbacks over by move and translate between the caller's type and the
// vec4. The other overloads of To follow the same pattern.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Value([get = std::move(get)] { return Pack(get()); }, [set = std::move(set)](const glm::vec4& v) { set(v.x); },
               Pack(end), duration);
}

TweenHandle To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
  return Value([get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f); },
               [set = std::move(set)](const glm::vec4& v) { set(glm::vec2(v)); }, glm::vec4(end, 0.0f, 0.0f), duration);
}

TweenHandle To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
  return Value([get = std::move(get)] { return Pack(get()); },
               [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); }, Pack(end), duration);
}

TweenHandle To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end, float duration) {
  return Value(
      std::move(get), [set = std::move(set)](const glm::vec4& v) { set(v); }, end, duration);
}

// Slerp is needed because blending the four components separately would not keep a unit quaternion
// or an even turning speed.
TweenHandle To(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat end, float duration) {
  return Value([get = std::move(get)] { return FromQuat(get()); },
               [set = std::move(set)](const glm::vec4& v) { set(ToQuat(v)); }, FromQuat(end), duration,
               ValueMix::Slerp);
}

TweenHandle ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  // Counted in doubles from the integers themselves: a float would miss large amounts by a few.
  struct Ends {
    long long from = 0, to = 0;
  };
  // The getter and setter are separate closures, so the integer ends live in a shared object: the
  // getter records `from` and the setter reads it.
  auto ends = std::make_shared<Ends>();
  ends->to = end;
  return Value(
      [ends, get = std::move(get)] {
        // The tween itself runs from 0 to 1 and the real start is put aside here. The getter must
        // therefore run before the first set, or counting would begin at 0.
        ends->from = get();
        return glm::vec4(0.0f);
      },
      [ends, set = std::move(set)](const glm::vec4& v) {
        // Subtracting as long long cannot overflow for two ints, and a double holds the result
        // exactly. From 10 to 20, a v.x of 0.26 gives 12.6, which is set as 13.
        const double value = static_cast<double>(ends->from) + static_cast<double>(ends->to - ends->from) * v.x;
        set(static_cast<int>(std::llround(value)));
      },
      Pack(1.0f), duration);
}

// All three axes are written at every step, so anything else that changes the position meanwhile
// is overwritten, a running MoveX included.
TweenHandle Move(Transform& transform, glm::vec3 end, float duration) {
  Transform* t = &transform;
  return OnTransform(
      transform, [t] { return Pack(t->Position()); }, [t](const glm::vec4& v) { t->SetPosition(glm::vec3(v)); },
      Pack(end), duration);
}
TweenHandle MoveX(Transform& transform, float end, float duration) {
  return Axis(transform, 0, end, duration, WorldGet(&Transform::Position), WorldPut(&Transform::SetPosition));
}
TweenHandle MoveY(Transform& transform, float end, float duration) {
  return Axis(transform, 1, end, duration, WorldGet(&Transform::Position), WorldPut(&Transform::SetPosition));
}
TweenHandle MoveZ(Transform& transform, float end, float duration) {
  return Axis(transform, 2, end, duration, WorldGet(&Transform::Position), WorldPut(&Transform::SetPosition));
}

TweenHandle LocalMove(Transform& transform, glm::vec3 end, float duration) {
  Transform* t = &transform;
  return OnTransform(
      transform, [t] { return Pack(t->LocalPosition()); },
      [t](const glm::vec4& v) { t->SetLocalPosition(glm::vec3(v)); }, Pack(end), duration);
}
TweenHandle LocalMoveX(Transform& transform, float end, float duration) {
  // LocalPosition returns a reference where Position returns a value, hence the separate getter
  // type. WorldPut still fits because both setters have the same signature.
  return Axis(transform, 0, end, duration, LocalGet(&Transform::LocalPosition), WorldPut(&Transform::SetLocalPosition));
}
TweenHandle LocalMoveY(Transform& transform, float end, float duration) {
  return Axis(transform, 1, end, duration, LocalGet(&Transform::LocalPosition), WorldPut(&Transform::SetLocalPosition));
}
TweenHandle LocalMoveZ(Transform& transform, float end, float duration) {
  return Axis(transform, 2, end, duration, LocalGet(&Transform::LocalPosition), WorldPut(&Transform::SetLocalPosition));
}

TweenHandle Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  return Euler(transform, eulerDegrees, duration, mode, false);
}
TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  return Euler(transform, eulerDegrees, duration, mode, true);
}

TweenHandle RotateQuaternion(Transform& transform, glm::quat end, float duration) {
  Transform* t = &transform;
  return OnTransform(
      transform, [t] { return FromQuat(t->Rotation()); }, [t](const glm::vec4& q) { t->SetRotation(ToQuat(q)); },
      FromQuat(end), duration, ValueMix::Slerp);
}

// The zero end passed here is a placeholder: endAtStart supplies the real one. Shortest angles are
// requested because the computed yaw and the current one may lie on either side of the 180 degree
// seam.
TweenHandle LookAtY(Transform& transform, glm::vec3 worldTarget, float duration) {
  Transform* t = &transform;
  TweenHandle handle = OnTransform(
      transform, [t] { return Pack(t->EulerAngles()); }, [t](const glm::vec4& v) { t->SetEulerAngles(glm::vec3(v)); },
      glm::vec4(0.0f), duration, ValueMix::Linear, true);
  // The heading is taken when the tween starts, from where the object then stands. Only the yaw
  // changes; yaw is the outermost Euler angle, so this turns about the world's vertical axis.
  Runner().Find(*handle)->endAtStart = [t, worldTarget](const glm::vec4& start) {
    glm::vec3 toTarget = worldTarget - t->Position();
    toTarget.y = 0;
    // Within about 1e-6 units horizontally (1e-12 squared) there is no usable heading. Returning
    // `start` makes the end equal to the start, so nothing turns.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return start;
    // x comes before z because yaw 0 faces +Z: a target straight along +X gives atan2(1, 0), which
    // is 90 degrees, and one along +Z gives 0.
    const float yaw = glm::degrees(std::atan2(toTarget.x, toTarget.z));
    return glm::vec4(start.x, yaw, start.z, 0.0f);
  };
  return handle;
}

TweenHandle Scale(Transform& transform, glm::vec3 end, float duration) {
  Transform* t = &transform;
  return OnTransform(
      transform, [t] { return Pack(t->LocalScale()); }, [t](const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); },
      Pack(end), duration);
}
TweenHandle Scale(Transform& transform, float uniform, float duration) {
  return Scale(transform, glm::vec3(uniform), duration);
}

TweenHandle PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Punch(
      transform, [t] { return Pack(t->LocalPosition()); },
      [t](const glm::vec4& v) { t->SetLocalPosition(glm::vec3(v)); }, punch, duration, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Punch(
      transform, [t] { return Pack(t->LocalEulerAngles()); },
      [t](const glm::vec4& v) { t->SetLocalEulerAngles(glm::vec3(v)); }, punchDegrees, duration, vibrato, elasticity);
}
TweenHandle PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Punch(
      transform, [t] { return Pack(t->LocalScale()); }, [t](const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); },
      punch, duration, vibrato, elasticity);
}

// A callback tween has no getter, setter or duration set here; the whole wait is its delay.
TweenHandle DelayedCall(float seconds, std::function<void()> call, TimeMode mode) {
  const std::uint32_t slot = Runner().Create(TweenKind::Callback);
  TweenRunner::State& s = Runner().At(slot);
  s.delay = TweenRunner::Seconds(seconds);
  s.call = std::move(call);
  s.unscaled = mode == TimeMode::Unscaled;
  return Runner().MakeHandle<Tween>(slot);
}

SequenceHandle MakeSequence() { return Runner().MakeHandle<Sequence>(Runner().Create(TweenKind::Sequence)); }

// Without a runner there is no tween to kill or count; asking must not make one (or need a Runtime).
int Kill(const void* target, bool complete) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner != nullptr ? runner->KillWhere(target, false, complete) : 0;
}
// The second argument selects every tween, so the null target is not used for matching. Kill
// passes false there, which keeps a null target from meaning all.
int KillAll(bool complete) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner != nullptr ? runner->KillWhere(nullptr, true, complete) : 0;
}
int PlayingCount() {
  const TweenRunner* runner = TweenRunner::Existing();
  return runner != nullptr ? runner->CountTop(true) : 0;
}
int ActiveCount() {
  const TweenRunner* runner = TweenRunner::Existing();
  return runner != nullptr ? runner->CountTop(false) : 0;
}

}  // namespace engine::tweens
