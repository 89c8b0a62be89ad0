#pragma once
// engine/tween/Ease.h — easing curves: how a tween's progress turns into the share of the change.
//
// The set is Robert Penner's (In/Out/InOut of Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back,
// Elastic and Bounce) plus the Flash family. Each curve maps normalized time 0..1 to a factor
// that is 0 at the start and 1 at the end, and may overshoot in between (Back, Elastic).
//
// The two parameters are those of the tweening library the game was written against:
//   overshoot  Back: how far it overshoots (1.70158 gives 10 %). Elastic: the amplitude (below 1
//              acts as 1). Flash: the number of flashes; an odd count ends on the end value, an
//              even count back on the start value, a count that is not whole (such as the default
//              1.70158) part of the way; below 1 counts as one flash.
//   period     Elastic: the length of one oscillation in normalized time (0 picks 0.3, or 0.45
//              for InOutElastic). Flash: -1..1, how the flashes fade — 0 keeps every flash full,
//              1 lets them fade in strength over time, -1 lets them grow.
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

// The eased factor at normalized time t (0..1; values outside are not clamped).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

const char* EaseName(Ease ease);

}  // namespace engine
