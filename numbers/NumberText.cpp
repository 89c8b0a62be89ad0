/*
 * Writes numbers as text that does not depend on the locale and reads such text back. The
 * floating-point formatters spell out NaN and infinity through NonFiniteText before any digit
 * work, and FormatTrimmed rounds in decimal on an array of digits. The parsers trim outer
 * whitespace, demand that all the remaining text is one number and return nullopt otherwise.
 */
#include "numbers/NumberText.h"

#include <fmt/format.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace numbers::detail {

namespace {

constexpr int SignificantDisplayDigits = 15;
constexpr int MaxDisplayDecimals = 350;  // beyond this every digit of a double is already shown

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// [sign] (digits [. digits*] | . digits) [(e|E) [sign] digits], nothing else.
bool IsDecimalNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, a lone "." does not.
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

locale_t CLocale() {
  // Created once and kept for the life of the process, so parsing expects a full stop even if the
  // program's locale uses a decimal comma.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::string GroupThousands(std::string_view integerDigits) {
  std::string out;
  std::string_view digits = integerDigits;
  if (!digits.empty() && digits.front() == '-') {
    out.push_back('-');
    digits.remove_prefix(1);
  }
  out.reserve(out.size() + digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come form whole groups of three: in "1234567"
    // that is before indexes 1 and 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatWholeGrouped(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const double whole = std::round(value);
  // Catches -0 as well, which a value such as -0.3 rounds to and which would print as "-0".
  if (whole == 0.0) return "0";
  return GroupThousands(fmt::format("{:.0f}", whole));
}

std::string FormatTrimmed(double value, int maxDecimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0.0) return "0";
  maxDecimals = std::clamp(maxDecimals, 0, MaxDisplayDecimals);

  // d.dddddddddddddde±x: the 15 significant digits and the power of the first one. It fits the
  // buffer for every finite double, so a display text needs no heap for it.
  std::array<char, 32> buffer{};
  // The sign is left out here and put back when the output is built, so rounding works on the
  // magnitude.
  const auto written =
      fmt::format_to_n(buffer.data(), buffer.size(), "{:.{}e}", std::fabs(value), SignificantDisplayDigits - 1);
  const std::string_view scientific(buffer.data(), std::min(written.size, buffer.size()));
  std::array<int, SignificantDisplayDigits + 1> digits{};  // one spare in front for a carry
  int count = 0;
  std::size_t pos = 0;
  for (; pos < scientific.size() && scientific[pos] != 'e'; ++pos)
    if (IsDigit(scientific[pos])) digits[1 + count++] = scientific[pos] - '0';
  int exponent = 0;
  // from_chars does not accept a plus sign, so the start moves past it: "e+05" is read from "05",
  // but "e-03" from "-03".
  std::from_chars(scientific.data() + pos + 1 + (scientific[pos + 1] == '+'), scientific.data() + scientific.size(),
                  exponent);

  // digits[1 + i] stands for 10^(exponent − i); keep those at 10^-maxDecimals or above.
  const int keep = exponent + maxDecimals + 1;
  int first = 1;  // index of the leading digit
  int last = 0;   // index past the last kept digit
  if (keep <= 0) {
    // With two decimals, 0.006 has exponent -3 and keep 0, so its leading 6 decides and the result
    // is 0.01. For 0.0006 keep is -1: it lies below a tenth of the last place and cannot round up.
    if (keep < 0 || digits[1] < 5) return "0";
    digits[0] = 1;  // rounds up to one unit of the last kept place
    first = 0;
    last = 1;
    exponent = -maxDecimals;
  } else if (keep >= count) {
    last = 1 + count;
  } else {
    // 12.345 with two decimals has exponent 1 and keep 4: the digits 1234 stay, the 5 after them
    // rounds up, and the text is "12.35".
    last = 1 + keep;
    if (digits[last] >= 5) {
      int i = last - 1;
      while (i >= 1 && digits[i] == 9) digits[i--] = 0;
      if (i >= 1) {
        ++digits[i];
      } else {
        // The carry ran through all kept digits, so the spare slot becomes the leading digit.
        // 9.996 with two decimals turns into 1 followed by zeros with exponent 1, and reads "10"
        // once the zeros are trimmed.
        digits[0] = 1;
        first = 0;
        ++exponent;
      }
    }
  }
  while (last > first && digits[last - 1] == 0) --last;
  if (last == first) return "0";

  std::string out = value < 0 ? "-" : "";
  auto digitAt = [&](int power) {  // the kept digit for 10^power, 0 outside
    const int index = first + (exponent - power);
    return index >= first && index < last ? static_cast<char>('0' + digits[index]) : '0';
  };
  const int lowestPower = exponent - (last - first - 1);
  // Starting at 10^0 or above gives fractions their leading zero, and digitAt fills the gaps: 0.05
  // has its only digit at 10^-2 and still prints "0.05".
  for (int p = std::max(exponent, 0); p >= 0; --p) out.push_back(digitAt(p));
  if (lowestPower < 0) {
    out.push_back('.');
    for (int p = -1; p >= lowestPower; --p) out.push_back(digitAt(p));
  }
  return out;
}

std::string FormatShortest(float value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  std::string text = fmt::format("{}", value);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::optional<float> ParseInvariantFloat(std::string_view text) {
  text = Trim(text);
  if (!IsDecimalNumber(text)) return std::nullopt;
  // strtof_l needs a terminating null, which a string_view does not promise.
  const std::string terminated(text);
  const float value = strtof_l(terminated.c_str(), nullptr, CLocale());
  if (std::isinf(value)) return std::nullopt;  // overflow; underflow reads as 0 or a subnormal
  return value;
}

std::optional<int> ParseInvariantInt(std::string_view text) {
  text = Trim(text);
  // from_chars reads a minus but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::size_t digitsStart = !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() == digitsStart || !IsDigit(text[digitsStart])) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects numbers outside the int range, such as 2147483648, and trailing characters, as in
  // "12x".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace numbers::detail
