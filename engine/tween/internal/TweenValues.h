#pragma once
// engine/tween/internal/TweenValues.h — how the runner's four-float values hold quaternions, and
// what "relative" means for each way of mixing values.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/internal/TweenState.h"

namespace engine::tween_detail {

inline glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
inline glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// The end value `offset` past `start`.
inline glm::vec4 Offset(ValueMix mix, const glm::vec4& start, const glm::vec4& offset) {
  switch (mix) {
    case ValueMix::Slerp: return FromQuat(ToQuat(start) * ToQuat(offset));
    case ValueMix::Linear: return start + offset;
    case ValueMix::AxisAdd:
    case ValueMix::Waypoints: break;
  }
  return offset;
}

}  // namespace engine::tween_detail
