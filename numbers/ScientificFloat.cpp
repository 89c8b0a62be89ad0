#include "numbers/ScientificFloat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "numbers/DivideByZeroError.h"
#include "numbers/ErrorLog.h"
#include "numbers/Extensions.h"
#include "numbers/NumberText.h"
#include "numbers/PowersOfTen.h"

namespace Halvek::FloatingPoint {

using detail::Pow10f;

namespace {

constexpr float LargestFloat = std::numeric_limits<float>::max();
constexpr int MaxAddPowerGap = 30;  // beyond it the smaller operand is below a float's precision

// Power arithmetic saturates: a result beyond the int range keeps the extreme power.
int SaturatePower(std::int64_t power) {
  if (power > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (power < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(power);
}

std::int64_t PowerGap(int a, int b) {
  const std::int64_t gap = static_cast<std::int64_t>(a) - b;
  return gap < 0 ? -gap : gap;
}

// log10 in single precision: the double logarithm rounded to float. Rounding up to a whole number
// just below a power of ten is what the normalization check below exists for.
float Log10Single(float m) { return static_cast<float>(std::log10(static_cast<double>(m))); }

// floor(log10(m)) in single precision, m positive and finite.
int FloorLog10Single(float m) { return static_cast<int>(std::floor(Log10Single(m))); }

// trunc(log10(m)) in single precision, m positive and finite. Products of two normalized prefixes
// lie in [1, 100): those ranges are decided without a logarithm. The bounds keep the float
// logarithm well clear of a whole number, so the answer is the same as the logarithm's.
int TruncLog10Single(float m) {
  // Which side of 10 a random product falls on is a coin toss: a comparison, not a branch.
  if (m >= 1.0f && m < 99.99f) return static_cast<int>(m >= 10.0f);
  return static_cast<int>(std::trunc(Log10Single(m)));
}

// floor(log10(|value|)) in double precision, and 10^that, for a finite, non-zero float.
// A float lies on the same side of 10^k as the correctly rounded double of 10^k, and is never close
// enough to it for the double logarithm to round across a whole number, so comparing with the table
// gives the logarithm's answer. floor(e × log10 2) from the binary exponent e is exact over the
// whole double range, so the answer is that or one more: both candidates are loaded at once and
// one comparison picks (no branch; sums of random operands would mispredict one half the time).
struct Decade {
  int k;
  double powerOfTen;  // 10^k
};

Decade FloorDecadeOfFloat(float value) {
  // The estimate comes from the float's own exponent field, in parallel with the widening that the
  // comparison needs. Subnormal floats (no exponent field) take the widened value's exponent.
  const double x = std::fabs(static_cast<double>(value));
  const auto bits = std::bit_cast<std::uint32_t>(value);
  int binaryExponent = static_cast<int>((bits >> 23) & 0xff) - 127;
  if (binaryExponent == -127) binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
  const int estimate = (binaryExponent * 78913) >> 18;
  const double lower = detail::DoublePowersOfTen[static_cast<std::size_t>(estimate - detail::MinDoublePow10)];
  const double upper = detail::DoublePowersOfTen[static_cast<std::size_t>(estimate + 1 - detail::MinDoublePow10)];
  const bool above = x >= upper;
  return {estimate + static_cast<int>(above), above ? upper : lower};
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------------

namespace {

// NormalizeParts brings (prefix, power) into 1 ≤ |prefix| < 10 in place; false when the prefix
// cannot get there (not finite, or single-precision rounding left it below 1). The common case, a
// prefix already in range, takes two comparisons: every arithmetic result passes through here.
bool NormalizeOutOfRange(float& prefix, std::int64_t& power) noexcept {
  if (prefix == 0.0f) {
    prefix = 0.0f;  // no negative zero
    power = 0;
    return true;
  }
  float m = std::fabs(prefix);
  if (!std::isfinite(m)) return false;
  const int k = FloorLog10Single(m);
  power += k;
  m = m / Pow10f(k);
  if (m < 1.0f) return false;
  prefix = prefix < 0.0f ? -m : m;
  return true;
}

inline bool NormalizeParts(float& prefix, std::int64_t& power) noexcept {
  const float m = std::fabs(prefix);
  if (m >= 1.0f && m < 10.0f) return true;
  return NormalizeOutOfRange(prefix, power);
}

[[noreturn]] void ThrowUnnormalizable(float prefix) {
  if (!std::isfinite(prefix))
    throw std::invalid_argument("Prefix of a scientific expression should be a finite number!");
  throw std::invalid_argument("Prefix of a scientific expression should be higher than 1!");
}

}  // namespace

std::optional<ScientificFloat> ScientificFloat::TryCreate(float prefix, int power) noexcept {
  std::int64_t p = power;
  if (!NormalizeParts(prefix, p)) return std::nullopt;
  return ScientificFloat(Raw{}, prefix, SaturatePower(p));
}

inline ScientificFloat ScientificFloat::Normalized(float prefix, int power) {
  std::int64_t p = power;
  if (!NormalizeParts(prefix, p)) ThrowUnnormalizable(prefix);
  return ScientificFloat(Raw{}, prefix, SaturatePower(p));
}

ScientificFloat::ScientificFloat(float prefix, int power) {
  std::int64_t p = power;
  if (!NormalizeParts(prefix, p)) ThrowUnnormalizable(prefix);
  _prefix = prefix;
  _power = SaturatePower(p);
}

ScientificFloat::ScientificFloat(float value) : ScientificFloat(Extensions::Scientify(value)) {}
ScientificFloat::ScientificFloat(double value) : ScientificFloat(Extensions::Scientify(value)) {}
ScientificFloat ScientificFloat::FromInt64(std::int64_t value) { return Extensions::ScientifyInteger(value); }
ScientificFloat ScientificFloat::FromUInt64(std::uint64_t value) { return Extensions::ScientifyInteger(value); }

ScientificFloat ScientificFloat::MaxValue() { return ScientificFloat(9.99999f, std::numeric_limits<int>::max()); }
ScientificFloat ScientificFloat::MinValue() { return ScientificFloat(9.99999f, std::numeric_limits<int>::min()); }

// ---- State -------------------------------------------------------------------------------------------

PropertyChangedEvent& ScientificFloat::PropertyChanged() {
  PropertyChangedEvent* event = _propertyChanged.load(std::memory_order_acquire);
  if (event != nullptr) return *event;
  auto* created = new PropertyChangedEvent();
  if (_propertyChanged.compare_exchange_strong(event, created, std::memory_order_acq_rel)) return *created;
  delete created;  // another thread was first
  return *event;
}

void ScientificFloat::SetPrefix(float prefix) {
  if (prefix == _prefix) return;
  _prefix = prefix;
  RaisePropertyChanged();
}

void ScientificFloat::SetPower(int power) {
  if (power == _power) return;
  _power = power;
  RaisePropertyChanged();
}

// ---- Arithmetic --------------------------------------------------------------------------------------

float ScientificFloat::ClampPrefix(float prefix) noexcept {
  if (prefix >= LargestFloat) return PrefixClampValue;
  if (prefix <= -LargestFloat) return -PrefixClampValue;
  return prefix;
}

ScientificFloat ScientificFloat::AddInternal(float aPrefix, float bPrefix, int aPower, int bPower) {
  // Callers add only across power gaps of at most MaxAddPowerGap, so both scales are in the table.
  const int m = std::min(aPower, bPower);
  const auto scale = [m](int power) {
    return detail::FloatPowersOfTen[static_cast<std::size_t>(static_cast<std::int64_t>(power) - m -
                                                             detail::MinFloatPow10)];
  };
  float a = scale(aPower) * aPrefix;
  float b = scale(bPower) * bPrefix;
  // Only prefixes that were never normalized scale out of the float range: one test for both.
  if (std::fabs(a) >= LargestFloat || std::fabs(b) >= LargestFloat) {
    a = ClampPrefix(a);
    b = ClampPrefix(b);
  }
  float sum = a + b;
  if (!(std::fabs(sum) < LargestFloat)) {                 // NaN, or out of the float range
    if (std::isnan(sum)) return ScientificFloat(sum, 0);  // throws: a NaN prefix came in
    sum = ClampPrefix(sum);                               // two clamped prefixes can still overflow
  }
  if (sum == 0.0f) return Zero();
  const auto [k, powerOfTen] = FloorDecadeOfFloat(sum);
  // The quotient lies in [1, 10], where clamping the prefix changes nothing.
  const float prefix = static_cast<float>(static_cast<double>(sum) / powerOfTen);
  return Normalized(prefix, SaturatePower(static_cast<std::int64_t>(m) + k));
}

ScientificFloat ScientificFloat::MultiplyInternal(float aPrefix, float bPrefix, int aPower, int bPower) {
  const float product = aPrefix * bPrefix;
  if (product == 0.0f) return Zero();                           // underflow of unnormalized prefixes
  if (std::isnan(product)) return ScientificFloat(product, 0);  // throws: a NaN prefix came in
  int k = 0;
  float prefix = ClampPrefix(product);
  if (std::isfinite(product)) {
    k = TruncLog10Single(std::fabs(product));
    prefix = ClampPrefix(product / Pow10f(k));
  }
  return Normalized(prefix, SaturatePower(static_cast<std::int64_t>(aPower) + bPower + k));
}

ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b) {
  if (PowerGap(a._power, b._power) <= MaxAddPowerGap)
    return ScientificFloat::AddInternal(a._prefix, b._prefix, a._power, b._power);
  return a > b ? a : b;
}

ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b) {
  if (PowerGap(a._power, b._power) > MaxAddPowerGap) {
    // The powers differ, so one of the two is the greater; AddInternal never sees such a gap.
    if (a >= b) return a;
    return ScientificFloat::Normalized(-b._prefix, b._power);
  }
  return ScientificFloat::AddInternal(a._prefix, -b._prefix, a._power, b._power);
}

ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b) {
  if (a._prefix == 0.0f || b._prefix == 0.0f) return ScientificFloat::Zero();
  return ScientificFloat::MultiplyInternal(a._prefix, b._prefix, a._power, b._power);
}

ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b) {
  if (a._prefix == 0.0f) return ScientificFloat::Zero();
  if (b._prefix == 0.0f) throw DivideByZeroError();
  // The reciprocal of b is (10 / b.prefix, −b.power − 1). The largest power divided by a tiny
  // divisor keeps its power rather than overflowing.
  const bool wouldOverflow = a._power == std::numeric_limits<int>::max() && b._power < 0;
  const std::int64_t reciprocalPower = wouldOverflow ? -1 : -static_cast<std::int64_t>(b._power) - 1;
  return ScientificFloat::MultiplyInternal(a._prefix, 10.0f / b._prefix, a._power, static_cast<int>(reciprocalPower));
}

ScientificFloat operator%(const ScientificFloat& a, const ScientificFloat& b) {
  ScientificFloat quotient = a / b;
  if (quotient._power < 0) return a;  // |a| < |b|: nothing to take away
  // From 10^7 on, a float holds no fraction any more: the quotient is whole already.
  constexpr int WholeFromPower = 7;
  if (quotient._power < WholeFromPower)
    quotient = ScientificFloat(std::trunc(quotient._prefix * Pow10f(quotient._power)), 0);
  return a - b * quotient;
}

// ---- Conversions -------------------------------------------------------------------------------------

ScientificFloat::operator double() const {
  const double product = Extensions::ToDouble(*this);
  if (!std::isfinite(product)) {
    ErrorLog::Write(ToString() + " cannot be converted to double. Overflow");
    return 0.0;
  }
  return product;
}

ScientificFloat::operator std::uint64_t() const {
  constexpr double TwoTo64 = 18446744073709551616.0;
  constexpr double TwoTo63 = 9223372036854775808.0;
  const double product = Extensions::ToDouble(*this);
  if (std::isnan(product) || product >= TwoTo64 || product < -TwoTo63) {
    ErrorLog::Write(ToString() + " cannot be converted to ulong. Overflow");
    return 0;
  }
  if (product < 0.0) return static_cast<std::uint64_t>(static_cast<std::int64_t>(product));
  return static_cast<std::uint64_t>(product);
}

std::string ScientificFloat::ToString() const {
  return numbers::detail::FormatShortest(_prefix) + (_power >= 0 ? "E+" : "E") + std::to_string(_power);
}

}  // namespace Halvek::FloatingPoint
