#pragma once
// engine/core/TimeMode.h — which clock a tween or a wait follows.
//
// Named rather than passed as a bare bool: at a call site `SetUpdate(true)` or a trailing `true`
// does not say whether the time scale is honoured or ignored, and a swapped pair of such flags
// compiles silently.
#include <cstdint>

namespace engine {

enum class TimeMode : std::uint8_t {
  Scaled,    // game time: follows Time::TimeScale(), stands still at 0
  Unscaled,  // real time: ignores the time scale, keeps running while the game is slowed or stopped
};

}  // namespace engine
