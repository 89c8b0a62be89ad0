#pragma once
// numbers/Extensions.h — conversions, parsing, rounding, random scaling and the short display text
// of ScientificFloat.
//
// Text forms are the invariant culture's: a full stop before decimals, commas between groups of
// thousands, no culture switch anywhere.
//
// Design decisions:
// - Scientify goes through the seven-significant-digit exponent form (d.ddddddE±x) on purpose: the
//   prefix is what that text parses to, so a value converts the same way however it arrived.
//   Integers round half away from zero at the seventh digit; binary floats round their exact value
//   to nearest, ties to even.
// - There is no decimal type in C++: the integer overloads stand in for the decimal conversion
//   (they are exact, as a decimal is).
// - ParseScientificFloat takes outside text and never throws for bad text (it gives Zero);
//   ParseScientificFloatString throws std::invalid_argument for bad text, which callers of outside
//   text must catch. Both accept only finite decimal numbers ("inf", "nan", hex, thousands
//   separators and overflowing numbers are bad text).
// - Round and FloorToInt change the object they are given and return it.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "numbers/ScientificFloat.h"

namespace Halvek::FloatingPoint::Extensions {

// ---- Scientify -------------------------------------------------------------------------------------
// |value| at or below the smallest positive subnormal gives Zero. NaN and infinity are not numbers
// this type can hold: std::invalid_argument.
ScientificFloat Scientify(float value);
ScientificFloat Scientify(double value);
ScientificFloat ScientifyInteger(std::int64_t value);
ScientificFloat ScientifyInteger(std::uint64_t value);
template <std::integral T>
requires(!std::same_as<T, bool>) ScientificFloat Scientify(T value) {
  if constexpr (std::is_signed_v<T>) return ScientifyInteger(static_cast<std::int64_t>(value));
  else return ScientifyInteger(static_cast<std::uint64_t>(value));
}

// ---- Parsing ---------------------------------------------------------------------------------------
// A string of decimal digits, optionally signed: the first six characters become the prefix, the
// length the power ("1234567890" gives (1.23456, 9)). Unparsable text gives Zero.
ScientificFloat ParseScientificFloat(std::string_view digits);
// "1.5e3" (either case): prefix before the letter e, power after it. Throws std::invalid_argument
// for text without exactly one e or with an unparsable piece.
ScientificFloat ParseScientificFloatString(std::string_view text);

// ---- Arithmetic helpers ----------------------------------------------------------------------------
// Draws a float from [lo, hi], both ends included.
using FloatRange = std::function<float(float lo, float hi)>;
// value × f, f uniform in [1 − min, 1 + max]; the default draws from a per-thread generator.
ScientificFloat Random(const ScientificFloat& value, float min, float max);
ScientificFloat Random(const ScientificFloat& value, float min, float max, const FloatRange& range);

// Keep min(digits, |power|) decimals of the prefix, rounding to nearest (ties to even) or down.
// The prefix is not renormalized: 9.996 rounded to 2 decimals becomes 10.
ScientificFloat& Round(ScientificFloat& value, int digits);
ScientificFloat& FloorToInt(ScientificFloat& value, int digits);

// prefix × 10^power in double precision (infinity or 0 beyond double's range).
double ToDouble(const ScientificFloat& value);

// ---- Display ---------------------------------------------------------------------------------------
// Below a thousand: the value rounded to a whole number with grouped thousands ("150").
// Otherwise the value scaled into [1, 1000) with at most decimalPlaces decimals and the magnitude
// suffix: Beautify((9.9999, 5), 2) is "999.99k", Beautify((1.5, 15), 2) is "1.5aa".
std::string Beautify(const ScientificFloat& data, int decimalPlaces);
// "", k, m, b, t for power / 3 = 0…4, then two letters aa, ab, …, zz; beyond zz the same scheme with
// more letters (baa, …). Powers below zero give "".
std::string PresentationPostFix(int power);

}  // namespace Halvek::FloatingPoint::Extensions
