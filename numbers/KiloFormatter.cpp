/*
 * Shortens whole amounts using integer arithmetic on an unsigned magnitude. Format splits off the
 * sign, writes amounts below ShortFrom in full and passes larger ones to FormatShort, which picks
 * the unit; the two public overloads differ only in whether trillions are allowed.
 */
#include "numbers/KiloFormatter.h"

#include <string>

#include "numbers/NumberText.h"

namespace numbers::KiloFormatter {

namespace {

constexpr std::uint64_t Thousand = 1000;
constexpr std::uint64_t Million = 1000 * Thousand;
constexpr std::uint64_t Billion = 1000 * Million;
constexpr std::uint64_t Trillion = 1000 * Billion;
constexpr std::uint64_t ShortFrom = 10000;  // smaller amounts are written whole

struct Unit {
  std::uint64_t divisor;
  char suffix;
};

// Amounts of 10,000 and more: one decimal, rounded down, left out when 0.
std::string FormatShort(std::uint64_t magnitude, bool allowTrillions) {
  Unit unit{Thousand, 'K'};
  if (magnitude >= Million) unit = {Million, 'M'};
  if (magnitude >= Billion) unit = {Billion, 'B'};
  if (allowTrillions && magnitude >= Trillion) unit = {Trillion, 'T'};
  // Integer division does the rounding down: 12345 / 100 is 123 tenths, so "12.3K". For 20000 the
  // tenths are 200, and the zero decimal is left out: "20K".
  const std::uint64_t tenths = magnitude / (unit.divisor / 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text + unit.suffix;
}

std::string Format(std::int64_t num, bool allowTrillions) {
  const bool negative = num < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
  if (magnitude < ShortFrom) {
    // The signed number is passed on because GroupThousands keeps a leading minus apart from the
    // groups: -9999 becomes "-9,999", then "-9.999".
    std::string grouped = detail::GroupThousands(std::to_string(num));
    for (char& c : grouped)
      if (c == ',') c = '.';
    return grouped;
  }
  std::string text = negative ? "-" : "";
  text += FormatShort(magnitude, allowTrillions);
  return text;
}

}  // namespace

std::string KiloFormat(std::int32_t num) { return Format(num, false); }
std::string KiloFormat(std::int64_t num) { return Format(num, true); }

}  // namespace numbers::KiloFormatter
