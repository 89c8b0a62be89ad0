/*
 * Converts numbers and text to ScientificFloat and turns the result back into display text.
 * Floats, doubles and integers are reduced to a mantissa text and a decimal exponent, which
 * FromExponentForm makes into a value; the two parsers read outside text without that step. Round
 * and FloorToInt share RoundPrefix, which edits the prefix in place, and Beautify joins a scaled
 * prefix to the suffix from PresentationPostFix. The default random generator is kept per thread.
 */
#include "numbers/Extensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "numbers/NumberText.h"
#include "numbers/PowersOfTen.h"

namespace Halvek::FloatingPoint::Extensions {

using detail::Pow10d;
using detail::Pow10f;
using numbers::detail::ParseInvariantFloat;
using numbers::detail::ParseInvariantInt;

namespace {

constexpr std::size_t ExponentFormDigits = 7;       // d.dddddd
constexpr std::size_t DigitStringPrefixLength = 6;  // characters that reach the prefix
constexpr std::size_t QuotedTextLimit = 40;         // of bad text in an error message

// The prefix of the seven-digit exponent form "mantissaE±exponent".
ScientificFloat FromExponentForm(std::string_view mantissa, int exponent) {
  const auto prefix = ParseInvariantFloat(mantissa);
  if (!prefix) throw std::logic_error("unreadable exponent form");  // cannot happen: we wrote it
  return ScientificFloat(*prefix, exponent);
}

template <class Float>
ScientificFloat ScientifyFloat(Float value) {
  // NaN compares false here and so reaches the finite check below, which throws.
  if (std::fabs(value) <= std::numeric_limits<Float>::denorm_min()) return ScientificFloat::Zero();
  if (!std::isfinite(value)) throw std::invalid_argument(fmt::format("{} is not a finite number", value));
  const std::string text = fmt::format("{:.{}e}", static_cast<double>(value), ExponentFormDigits - 1);
  const std::size_t e = text.find('e');
  // The piece after the e looks like "+03" or "-03"; ParseInvariantInt accepts both signs.
  const auto exponent = ParseInvariantInt(std::string_view(text).substr(e + 1));
  return FromExponentForm(std::string_view(text).substr(0, e), *exponent);
}

// The exponent form of an exact integer: seven significant digits, rounded half away from zero.
ScientificFloat ScientifyMagnitude(std::uint64_t magnitude, bool negative) {
  if (magnitude == 0) return ScientificFloat::Zero();
  std::string digits = std::to_string(magnitude);
  int exponent = static_cast<int>(digits.size()) - 1;
  if (digits.size() > ExponentFormDigits) {
    // The eighth digit alone decides: 5 or more rounds the magnitude up, whatever follows it. The
    // sign is added later, so negative numbers round away from zero too.
    const bool roundUp = digits[ExponentFormDigits] >= '5';
    digits.resize(ExponentFormDigits);
    if (roundUp) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The seven kept digits were all nines and are now zeros. 99999995 becomes "1000000" with
      // the exponent raised from 7 to 8, so it reads 1.000000 × 10^8; dropping the last zero keeps
      // the length at seven.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
  }
  std::string mantissa = negative ? "-" : "";
  mantissa += digits.substr(0, 1);
  if (digits.size() > 1) {
    mantissa += '.';
    mantissa.append(digits, 1);
  }
  return FromExponentForm(mantissa, exponent);
}

std::string Quote(std::string_view text) {
  if (text.size() > QuotedTextLimit) return fmt::format("\"{}…\"", text.substr(0, QuotedTextLimit));
  return fmt::format("\"{}\"", text);
}

float DefaultRange(float lo, float hi) {
  // Each thread seeds its own generator on first use, so draws need no lock.
  thread_local std::mt19937 generator{std::random_device{}()};
  const double unit = static_cast<double>(generator()) / static_cast<double>(std::mt19937::max());  // [0, 1]
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
}

// Keeps k decimals of the prefix with the given rounding of the scaled prefix.
template <class RoundFn>
ScientificFloat& RoundPrefix(ScientificFloat& value, int digits, RoundFn roundScaled) {
  // The power is widened before llabs because the smallest int has no positive counterpart in int.
  // With power 2 and digits 4, k is 2: 1.2345 scales to 123.45 and comes back from Round as 1.23.
  const std::int64_t k = std::min<std::int64_t>(digits, std::llabs(static_cast<std::int64_t>(value.Power())));
  const float scaled = value.Prefix() * Pow10f(k);
  // Scaling out of the float range means more decimals than a float holds: nothing to round.
  if (!std::isfinite(scaled)) return value;
  // nearbyint can give -0 for a small negative input; the zero test below turns that into plain 0.
  const float whole = roundScaled(scaled);
  // Dividing by the exact 10^k gives the float nearest to the rounded decimal; multiplying by the
  // inexact 10^-k can land one step off (13 × 0.1f is not 1.3f).
  const float prefix = whole == 0.0f ? 0.0f : whole / Pow10f(k);
  if (std::isfinite(prefix)) value.SetPrefix(prefix);
  return value;
}

}  // namespace

// ---- Scientify ---------------------------------------------------------------------------------------

ScientificFloat Scientify(float value) { return ScientifyFloat(value); }
ScientificFloat Scientify(double value) { return ScientifyFloat(value); }

ScientificFloat ScientifyInteger(std::int64_t value) {
  const bool negative = value < 0;
  // Unsigned subtraction wraps, so the smallest int64 gives 2^63 without a signed overflow.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return ScientifyMagnitude(magnitude, negative);
}

ScientificFloat ScientifyInteger(std::uint64_t value) { return ScientifyMagnitude(value, false); }

// ---- Parsing -----------------------------------------------------------------------------------------

ScientificFloat ParseScientificFloat(std::string_view digits) {
  const auto parsed = ParseInvariantFloat(digits.substr(0, std::min(DigitStringPrefixLength, digits.size())));
  if (!parsed) return ScientificFloat::Zero();
  if (*parsed == 0.0f && digits.size() == 1) return ScientificFloat::Zero();
  const std::int64_t lastIndex = static_cast<std::int64_t>(digits.size()) - 1;
  // The shift puts the point after the first character: "1234567890" reads as 123456, is divided
  // by 10^5 and gets power 9, while "42" is divided by 10. A sign counts as a character in both
  // shift and power, so "-42" goes on as (-0.42, 2), which is the same value.
  const std::int64_t shift = std::min<std::int64_t>(5, std::max<std::int64_t>(lastIndex, 0));
  // The length is capped at the int range, since a string_view can be longer than an int can
  // count.
  const int power = static_cast<int>(std::min<std::int64_t>(lastIndex, std::numeric_limits<int>::max()));
  // Text whose prefix cannot be normalized is as unreadable as text that does not parse.
  return ScientificFloat::TryCreate(*parsed / Pow10f(shift), power).value_or(ScientificFloat::Zero());
}

ScientificFloat ParseScientificFloatString(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  // From here on the lowered copy is searched and parsed, while error messages quote the caller's
  // text. Only ASCII letters are lowered, so the locale has no influence.
  const std::size_t e = lower.find('e');
  if (e == std::string::npos || lower.find('e', e + 1) != std::string::npos)
    throw std::invalid_argument(Quote(text) + " is not a scientific number (one e between prefix and power)");
  const auto prefix = ParseInvariantFloat(std::string_view(lower).substr(0, e));
  const auto power = ParseInvariantInt(std::string_view(lower).substr(e + 1));
  if (!prefix || !power) throw std::invalid_argument(Quote(text) + " is not a scientific number");
  if (*prefix == 0.0f && *power == 0) return ScientificFloat::Zero();
  const auto value = ScientificFloat::TryCreate(*prefix, *power);
  if (!value) throw std::invalid_argument(Quote(text) + " has a prefix that cannot be normalized");
  return *value;
}

// ---- Arithmetic helpers ------------------------------------------------------------------------------

ScientificFloat Random(const ScientificFloat& value, float min, float max) {
  return Random(value, min, max, DefaultRange);
}

ScientificFloat Random(const ScientificFloat& value, float min, float max, const FloatRange& range) {
  return value * ScientificFloat(range(1.0f - min, 1.0f + max));
}

ScientificFloat& Round(ScientificFloat& value, int digits) {
  // nearbyint follows the current rounding mode, which by default is to nearest with ties to even:
  // 2.5 becomes 2.
  return RoundPrefix(value, digits, [](float x) { return std::nearbyint(x); });
}

ScientificFloat& FloorToInt(ScientificFloat& value, int digits) {
  // floor goes towards minus infinity, not towards zero: -1.25 kept to one decimal becomes -1.3.
  return RoundPrefix(value, digits, [](float x) { return std::floor(x); });
}

double ToDouble(const ScientificFloat& value) { return static_cast<double>(value.Prefix()) * Pow10d(value.Power()); }

// ---- Display -----------------------------------------------------------------------------------------

std::string Beautify(const ScientificFloat& data, int decimalPlaces) {
  // The branch is chosen by power before rounding, so (9.999, 2) reads "1,000" and not "1k". Small
  // fractions with negative powers also come here and round to "0" or "1".
  if (data.Power() < 3) return numbers::detail::FormatWholeGrouped(ToDouble(data));
  // The remainder of the power goes into the number and the quotient into the suffix: (9.9999, 5)
  // scales by 10^2 to 999.99, and 5 / 3 = 1 selects "k".
  double scaled = Pow10d(data.Power() % 3) * static_cast<double>(data.Prefix());
  constexpr double RoundingLimit = 1e16;  // from here on a double has no thousandths to round
  // Rounding to thousandths removes the noise of the float prefix: 1.1f widens to about 1.10000002
  // and returns to 1.1. It also means that a larger decimalPlaces shows no more than three
  // decimals.
  if (std::fabs(scaled) < RoundingLimit) scaled = std::nearbyint(scaled * 1000.0) / 1000.0;
  return numbers::detail::FormatTrimmed(scaled, decimalPlaces) + PresentationPostFix(data.Power());
}

std::string PresentationPostFix(int power) {
  static constexpr const char* Named[] = {"", "k", "m", "b", "t"};
  const int n = power / 3;
  if (n < 0) return "";
  if (n < 5) return Named[n];
  // Letters in base 26, at least two: aa, ab, …, zz, baa, …
  std::string letters;
  // Digits come out lowest first, hence the insertion at the front. Power 15 gives rest 0 and,
  // through the two-letter minimum, "aa"; power 93 gives rest 26, which yields 'a' and then 'b',
  // so "ba".
  for (int rest = n - 5; letters.size() < 2 || rest > 0; rest /= 26)
    letters.insert(letters.begin(), static_cast<char>('a' + rest % 26));
  return letters;
}

}  // namespace Halvek::FloatingPoint::Extensions
