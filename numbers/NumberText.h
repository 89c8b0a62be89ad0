#pragma once
// numbers/NumberText.h — invariant-culture number text shared by the formatters and parsers.
//
// Internal to the numbers module. The rules copy the culture-invariant forms that the game's texts
// were designed with: grouped thousands with commas, a full stop before decimals, rounding half
// away from zero when a display format drops digits, and no dependence on the C locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numbers::detail {

// "1234567" → "1,234,567"; a leading '-' is kept in front.
std::string GroupThousands(std::string_view integerDigits);
// The value rounded half away from zero to a whole number, with grouped thousands ("N0").
// Zero is "0" whatever its sign; infinities and NaN are "Infinity", "-Infinity", "NaN".
std::string FormatWholeGrouped(double value);
// The value with at most maxDecimals decimals, trailing zeros and a bare point left out, no
// grouping ("0.##"). Digits come from the value's 15 significant digits, rounded half away from
// zero, as a display format that shows a rounded value must.
std::string FormatTrimmed(double value, int maxDecimals);
// The shortest text that reads back as the same float ("1.5", "2", "1E+20").
std::string FormatShortest(float value);

// A finite decimal number: optional surrounding spaces, optional sign, digits with an optional
// point, an optional exponent (e or E, sign, digits). Overflow is a failure; underflow gives 0.
std::optional<float> ParseInvariantFloat(std::string_view text);
// Optional surrounding spaces, optional sign, decimal digits, within the int range.
std::optional<int> ParseInvariantInt(std::string_view text);

}  // namespace numbers::detail
