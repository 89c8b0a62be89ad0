/*
 * Maps a tween's progress, normally 0 to 1, to an eased value. EvaluateEase picks the formula,
 * computing short ones in place and passing the bounce, elastic, flash and higher power curves to
 * helpers. Its two extra parameters change meaning with the family: amplitude and period for
 * elastic, overshoot for back, number of steps and fade strength for flash. Nothing is stored
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own lowest point. The first reaches 1 at
// t = 1 / 2.75; at t = 0.5 the second gives 7.5625 * 0.0455 * 0.0455 + 0.75, about 0.766.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The same curve turned around in time and value, so at 0.5 it gives about 0.234.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Phase shift of the elastic curves; an amplitude below 1 cannot reach 1 at all, so it is raised.
float ElasticShift(float& amplitude, float period) {
  // The amplitude is a reference, so the caller's formula goes on with the raised value.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  // Picks the shift at which amplitude times the sine is exactly 1, so the curve joins its end
  // value. Amplitude 2 and period 0.3 give 0.3 / 12 = 0.025.
  return period / kTwoPi * std::asin(1 / amplitude);
}

float InElastic(float t, float amplitude, float period) {
  // The decay at the far end is 2^-10, not zero, so both ends are returned exactly.
  if (t == 0) return 0;
  if (t == 1) return 1;
  if (period == 0) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  t -= 1;
  return -(amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  if (period == 0) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // The curve runs on a doubled clock; its default period is stretched to match.
  if (period == 0) period = 0.3f * 1.5f;
  const float s = ElasticShift(amplitude, period);
  // Time now runs from -1 to 1: growing swings before 0, fading ones after, and both halves give
  // 0.5 at the middle.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

// --- Flash: the time is cut into `flashes` steps that go out and back in turn ---------------

enum class FlashShape { Linear, In, Out, InOut };

float FlashStepCurve(FlashShape shape, float x) {
  switch (shape) {
    case FlashShape::In: return x * x;
    case FlashShape::Out: return -x * (x - 2);
    case FlashShape::InOut:
      x *= 2;
      if (x < 1) return 0.5f * x * x;
      x -= 1;
      return -0.5f * (x * (x - 2) - 1);
    case FlashShape::Linear: break;
  }
  return x;
}

// Scales each step's height by its index so the flashes fade (period > 0) or grow (period < 0).
float WeightFlash(float flashes, float period, int step, float value) {
  float weighted = 0;
  float offset = 0;
  if (period > 0) {
    // A positive period blends towards a height that shrinks per step: step 1 of 4 at full height
    // drops to 0.75 with period 1, to 0.875 with period 0.5. The offset makes up for this when the
    // count is odd: with 5 steps and period 1, the last has weight 0 but offset 1, so the curve
    // still ends at 1.
    const float whole = std::trunc(flashes);
    offset = flashes - whole;
    if (std::fmod(whole, 2.0f) > 0) offset = 1 - offset;
    offset = offset * static_cast<float>(step) / flashes;
    weighted = value * (flashes - static_cast<float>(step)) / flashes;
  } else if (period < 0) {
    period = -period;
    weighted = value * static_cast<float>(step) / flashes;
  }
  value += (weighted - value) * period + offset;
  return value > 1 ? 1 : value;
}

float Flash(FlashShape shape, float t, float flashes, float period) {
  // Fewer than one flash has no steps to cut the time into; it would divide by zero.
  if (!(flashes >= 1)) flashes = 1;
  // Odd steps go out and even steps come back. With t = 0.3 and 4 flashes, step is 2 and local is
  // 0.05, then -0.2 after the shift; times -1 and divided by 0.25 that gives x = 0.8, on the way
  // down from 1.
  const int step = static_cast<int>(std::ceil(t * flashes));
  const float stepLength = 1 / flashes;
  float local = t - stepLength * static_cast<float>(step - 1);
  const float direction = (step % 2 != 0) ? 1.0f : -1.0f;
  if (direction < 0) local -= stepLength;
  const float x = local * direction / stepLength;
  return WeightFlash(flashes, period, step, FlashStepCurve(shape, x));
}

// Whole powers by multiplication: powf costs more than every other step of a tween's frame.
float Power(float x, int power) {
  // Expects a power of at least 1; anything lower returns x unchanged.
  float result = x;
  for (int i = 1; i < power; ++i) result *= x;
  return result;
}

float InOutPower(float t, int power) {
  t *= 2;
  if (t < 1) return 0.5f * Power(t, power);
  t -= 2;
  // In the second half t lies in -1..0, where an even power is positive and must be flipped. For t
  // = 0.75 and power 2: 0.5 * (-0.25 + 2) = 0.875.
  const float sign = (power % 2 == 0) ? -1.0f : 1.0f;
  return 0.5f * (sign * Power(t, power) + 2);
}

float OutPower(float t, int power) {
  const float u = t - 1;
  return (power % 2 == 0) ? 1 - Power(u, power) : Power(u, power) + 1;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // The exponential only reaches 2^-10 at t = 0, so the exact end is returned separately; the
    // other Expo cases do the same.
    case Ease::InExpo: return t == 0 ? 0 : std::exp2(10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t == 1) return 1;
      if (t < 0.5f) return 0.5f * std::exp2(10 * (2 * t - 1));
      return 0.5f * (2 - std::exp2(-10 * (2 * t - 1)));
    // The root needs t within 0..1 across the Circ cases; at t above 1 this one turns into NaN.
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      if (t < 0.5f) return -0.5f * (std::sqrt(1 - 4 * t * t) - 1);
      return 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InElastic: return InElastic(t, overshoot, period);
    case Ease::OutElastic: return OutElastic(t, overshoot, period);
    case Ease::InOutElastic: return InOutElastic(t, overshoot, period);
    // Dips below 0 before rising: overshoot 1.7 at t = 0.5 gives 0.25 * (1.35 - 1.7), about -0.09.
    // OutBack mirrors this and passes above 1.
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InOutBack: {
      const float s = overshoot * 1.525f;
      float u = t * 2;
      // For any s, both halves give 0.5 at u = 1, so the scaled overshoot causes no jump there.
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    case Ease::Flash: return Flash(FlashShape::Linear, t, overshoot, period);
    case Ease::InFlash: return Flash(FlashShape::In, t, overshoot, period);
    case Ease::OutFlash: return Flash(FlashShape::Out, t, overshoot, period);
    case Ease::InOutFlash: return Flash(FlashShape::InOut, t, overshoot, period);
  }
  return -t * (t - 2);  // unknown values behave as the default ease
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's numeric value, so names must stay in enumerator order; a value beyond
  // the table gives "Unknown".
  static constexpr const char* kNames[] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash"};
  const auto index = static_cast<std::size_t>(ease);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace engine
