#pragma once
// engine/spline/SplineFollower.h — moves its object along a SplinePath at a speed in path units
// per second, turned to face along the path.
//
// While enabled it advances every Update by speed × scaled frame time; disabled, it leaves the
// object where it is (but a new relative position still places it). Reaching the end of the path
// raises EndReached once; it can be raised again only after the follower has been moved back off
// the end. A negative speed runs backwards and stops at the start without a notification.
//
// JSON: { "type": "SplineFollower", "path": "@path", "speed": 8, "relativePosition": 0.25,
//         "followRotation": true }
// "path" is required and "relativePosition" must lie in 0..1, so an object authored off its path
// fails to load with an error naming the file and the field.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class SplineFollower : public Component {
 public:
  SplinePath* Path() const { return _path.Get(); }
  void SetPath(SplinePath* path);

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // 0 at the start of the path, 1 at its end; values outside are clamped. Places the object.
  float RelativePosition() const;
  void SetRelativePosition(float relative);
  float Distance() const { return _distance; }
  void SetDistance(float distance);
  bool FollowRotation() const { return _followRotation; }
  void SetFollowRotation(bool follow) { _followRotation = follow; }

  // Advances by seconds at the current speed (Update does this with the frame's delta time).
  void Advance(float seconds);
  Event<>& EndReached() { return _endReached; }

  void ReadFields(FieldReader& fields) override;

 protected:
  void Awake() override { ApplyPose(); }
  void Update() override;

 private:
  void ApplyPose();
  float ClampedDistance(float distance) const;

  Ref<SplinePath> _path;
  float _speed = 0;              // path units per second
  float _distance = 0;           // from the start of the path
  float _authoredRelative = -1;  // placed once the path is known (references resolve after fields)
  bool _followRotation = true;   // false: only the position follows the path
  bool _atEnd = false;           // EndReached was raised and the follower has not left the end
  Event<> _endReached;
};

}  // namespace engine
