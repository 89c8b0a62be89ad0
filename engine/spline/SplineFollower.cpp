/*
 * Keeps a distance along a path and turns it into the object's transform. Setters and Advance
 * change the distance, then ApplyPose clamps it, asks the path for a pose and writes it to the
 * transform. An authored relative position waits until ApplyPose finds a usable path.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::ReadFields(FieldReader& fields) {
  if (!fields.Has("path")) fields.Fail("path", "a path follower needs the \"@id\" of its SplinePath");
  fields.Ref("path", _path);
  fields.Field("speed", _speed);
  fields.Field("followRotation", _followRotation);
  float relative = 0;
  fields.Field("relativePosition", relative);
  // Written as a negated range so that NaN is refused too.
  if (!(relative >= 0.0f && relative <= 1.0f))
    fields.Fail("relativePosition", "off the path: expected a value from 0 to 1");
  _authoredRelative = relative;
}

void SplineFollower::SetPath(SplinePath* path) {
  _path = path;
  ApplyPose();
}

float SplineFollower::ClampedDistance(float distance) const {
  const SplinePath* path = _path.Get();
  const float length = path == nullptr ? 0.0f : path->Length();
  return std::isfinite(distance) ? std::clamp(distance, 0.0f, length) : 0.0f;
}

float SplineFollower::RelativePosition() const {
  const SplinePath* path = _path.Get();
  return path == nullptr || path->Length() <= 0 ? 0.0f : _distance / path->Length();
}

void SplineFollower::SetRelativePosition(float relative) {
  const SplinePath* path = _path.Get();
  SetDistance(std::clamp(std::isfinite(relative) ? relative : 0.0f, 0.0f, 1.0f) * (path ? path->Length() : 0.0f));
}

void SplineFollower::SetDistance(float distance) {
  // Drops an authored position still waiting; otherwise ApplyPose would overwrite the distance set
  // here.
  _authoredRelative = -1;
  _distance = ClampedDistance(distance);
  const SplinePath* path = _path.Get();
  if (path != nullptr && _distance < path->Length()) _atEnd = false;
  ApplyPose();
}

void SplineFollower::Advance(float seconds) {
  SplinePath* path = _path.Get();
  if (path == nullptr || _speed == 0 || !(seconds > 0)) return;
  _distance = ClampedDistance(_distance + _speed * seconds);
  ApplyPose();
  if (_distance < path->Length()) {
    _atEnd = false;
  } else if (!_atEnd) {
    // Set before raising, so a handler that moves the follower back can clear the flag and have it
    // stay cleared.
    _atEnd = true;
    _endReached.Raise();
  }
}

void SplineFollower::Update() { Advance(Time::DeltaTime()); }

void SplineFollower::ApplyPose() {
  const SplinePath* path = _path.Get();
  if (path == nullptr || path->GetSpline().IsEmpty()) return;
  if (_authoredRelative >= 0) {
    // With 0.25 authored on a path 40 long, this places the object at 10.
    _distance = _authoredRelative * path->Length();
    _authoredRelative = -1;
  }
  // SetPath may have switched to a shorter path, so the old distance is clamped again.
  _distance = ClampedDistance(_distance);
  const SplinePose pose = path->PoseAt(_distance);
  Transform& transform = GetGameObject().GetTransform();
  transform.SetPosition(pose.position);
  if (_followRotation) transform.SetRotation(pose.rotation);
}

}  // namespace engine
