#pragma once
// numbers/ScientificFloat.h — a number far beyond the range of float: prefix × 10^power.
//
// The prefix (mantissa) is a single-precision float, after normalization 1 ≤ |prefix| < 10 or
// exactly 0; the power is a 32-bit decimal exponent. Zero is (0, 0).
//
// Contents
//   construction and constants · Prefix/Power accessors and PropertyChanged
//   arithmetic (+ - * / %) · comparison · Max/Min · conversions · ToString
//
// Design decisions:
// - Value semantics. A ScientificFloat is copied like a number; results of the operators are new
//   values. Where the arithmetic would hand back "the operand itself" (addition or subtraction
//   across a power gap above 30), the result is a copy of that operand's value: equal in every
//   observable way except that it carries none of the operand's listeners. Max and Min return a
//   reference to the winning operand, as std::max does (beware of binding it to a temporary).
// - Only SetPrefix, SetPower, Extensions::Round and Extensions::FloorToInt change an existing
//   object, and only they raise PropertyChanged. Assignment replaces the value and keeps the
//   target's listeners without raising. The remainder works on a quotient of its own, so it
//   changes neither operand.
// - PropertyChanged belongs to the object: it is created on first use (from any thread), never
//   copied, and deleted with the object.
// - Single precision where the rules say so (the prefix, scaling, products), double where they say
//   so (AddInternal's renormalization, ToDouble). Integral powers of ten come from correctly rounded
//   tables; logarithms are taken only where the fast paths cannot decide (see the .cpp).
// - Power arithmetic saturates at the int range instead of wrapping around, and power gaps are
//   measured in 64 bits, so the largest values never turn into the smallest ones.
// - Errors: a normalization that leaves the prefix below 1, or a prefix that is not finite,
//   throws std::invalid_argument; dividing by a zero prefix throws DivideByZeroError. Both are
//   programming errors. The explicit conversions log an overflow and return 0.
// - No arithmetic operation allocates (bench/numbers counts it).
#include <atomic>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "numbers/PropertyChangedEvent.h"

namespace Halvek::FloatingPoint {

class ScientificFloat {
 public:
  static constexpr float PrefixClampValue = 9.99f;  // what an overflowing prefix is clamped to

  // ---- Construction ------------------------------------------------------------------------------
  ScientificFloat() noexcept = default;  // (0, 0)
  // Normalizes: 1 ≤ |prefix| < 10, the power adjusted to keep the value.
  ScientificFloat(float prefix, int power);
  // The same normalization without exceptions: nullopt where the constructor would throw.
  static std::optional<ScientificFloat> TryCreate(float prefix, int power) noexcept;
  // Implicit conversions, each through Extensions::Scientify.
  ScientificFloat(float value);   // NOLINT(google-explicit-constructor)
  ScientificFloat(double value);  // NOLINT(google-explicit-constructor)
  template <std::integral T>
  requires(!std::same_as<T, bool>) ScientificFloat(T value)  // NOLINT(google-explicit-constructor)
      : ScientificFloat(FromInteger(value)) {}

  // Copies take the value only: listeners belong to an object (see PropertyChanged).
  ScientificFloat(const ScientificFloat& other) noexcept : _prefix(other._prefix), _power(other._power) {}
  ScientificFloat& operator=(const ScientificFloat& other) noexcept {
    _prefix = other._prefix;
    _power = other._power;
    return *this;
  }
  ~ScientificFloat() { delete _propertyChanged.load(std::memory_order_acquire); }

  static ScientificFloat Zero() noexcept { return ScientificFloat(); }
  static ScientificFloat MaxValue();  // (9.99999, 2147483647)
  static ScientificFloat MinValue();  // (9.99999, -2147483648): the smallest positive magnitude

  // ---- State -------------------------------------------------------------------------------------
  float Prefix() const noexcept { return _prefix; }
  int Power() const noexcept { return _power; }
  // Store the value only when it differs, then raise PropertyChanged. No normalization.
  void SetPrefix(float prefix);
  void SetPower(int power);
  // Created on first use, from any thread; a value nobody listens to carries no event at all, so
  // arithmetic on values never allocates.
  PropertyChangedEvent& PropertyChanged();

  // ---- Arithmetic --------------------------------------------------------------------------------
  friend ScientificFloat operator+(const ScientificFloat& a, const ScientificFloat& b);
  friend ScientificFloat operator-(const ScientificFloat& a, const ScientificFloat& b);
  friend ScientificFloat operator*(const ScientificFloat& a, const ScientificFloat& b);
  friend ScientificFloat operator/(const ScientificFloat& a, const ScientificFloat& b);
  // a − b × trunc(a / b), trunc taking the integer part of the quotient (sign of a, like fmod).
  friend ScientificFloat operator%(const ScientificFloat& a, const ScientificFloat& b);

  // ---- Comparison (powers first, then prefixes; no normalization, no sign handling) ---------------
  friend bool operator>(const ScientificFloat& a, const ScientificFloat& b) noexcept {
    return b._power < a._power || (a._power == b._power && b._prefix < a._prefix);
  }
  friend bool operator<(const ScientificFloat& a, const ScientificFloat& b) noexcept {
    return a._power < b._power || (a._power == b._power && a._prefix < b._prefix);
  }
  // Two zero prefixes are equal whatever their powers.
  friend bool operator==(const ScientificFloat& a, const ScientificFloat& b) noexcept {
    if (&a == &b) return true;
    if (a._prefix == 0.0f && b._prefix == 0.0f) return true;
    return a._power == b._power && a._prefix == b._prefix;
  }
  friend bool operator!=(const ScientificFloat& a, const ScientificFloat& b) noexcept { return !(a == b); }
  friend bool operator>=(const ScientificFloat& a, const ScientificFloat& b) noexcept { return a == b || a > b; }
  friend bool operator<=(const ScientificFloat& a, const ScientificFloat& b) noexcept { return a == b || a < b; }

  static const ScientificFloat& Max(const ScientificFloat& a, const ScientificFloat& b) noexcept {
    return a > b ? a : b;
  }
  static const ScientificFloat& Min(const ScientificFloat& a, const ScientificFloat& b) noexcept {
    return a > b ? b : a;
  }

  // ---- Conversions -------------------------------------------------------------------------------
  // prefix × 10^power in double precision; an infinite product is logged as an overflow and gives 0.
  explicit operator double() const;
  // The same product as an unsigned 64-bit integer (a negative one through the signed conversion);
  // a product outside the range is logged as an overflow and gives 0.
  explicit operator std::uint64_t() const;
  // The prefix in its shortest round-trip form, "E+" (power ≥ 0) or "E", the power: 1.5E+3, 2E-5.
  std::string ToString() const;

 private:
  struct Raw {};  // stores prefix and power as they are
  ScientificFloat(Raw, float prefix, int power) noexcept : _prefix(prefix), _power(power) {}

  template <std::integral T>
  static ScientificFloat FromInteger(T value) {
    if constexpr (std::is_signed_v<T>) return FromInt64(static_cast<std::int64_t>(value));
    else return FromUInt64(static_cast<std::uint64_t>(value));
  }
  static ScientificFloat FromInt64(std::int64_t value);
  static ScientificFloat FromUInt64(std::uint64_t value);

  // The normalizing construction as a value, for the arithmetic's hot paths.
  static ScientificFloat Normalized(float prefix, int power);
  static float ClampPrefix(float prefix) noexcept;
  static ScientificFloat AddInternal(float aPrefix, float bPrefix, int aPower, int bPower);
  static ScientificFloat MultiplyInternal(float aPrefix, float bPrefix, int aPower, int bPower);
  void RaisePropertyChanged() const {
    if (const PropertyChangedEvent* event = _propertyChanged.load(std::memory_order_acquire)) event->Raise();
  }

  float _prefix = 0.0f;                                          // mantissa
  int _power = 0;                                                // decimal exponent
  std::atomic<PropertyChangedEvent*> _propertyChanged{nullptr};  // owned; null until first asked for
};

}  // namespace Halvek::FloatingPoint
