#pragma once
// numbers/KiloFormatter.h — whole amounts of money as short texts: 9.999, 12.3K, 4.5M, 2.1B, 1.5T.
//
// From 10,000 on the amount is divided by a thousand, a million, a billion or (64-bit only) a
// trillion and shown with one decimal, always rounded down, so a counter never shows a value it has
// not reached (999,999 is 999.9K, never 1000K). Below that the amount is written whole with its
// thousands grouped by full stops ("9.999"), the game's money style.
//
// Design decisions:
// - The smallest int and long are formatted like every other negative amount ("-2.1B",
//   "-9223372T"): the magnitude is taken as an unsigned number, so it cannot overflow.
// - Exact integer arithmetic throughout; no floating point touches an amount.
#include <cstdint>
#include <string>

namespace numbers::KiloFormatter {

std::string KiloFormat(std::int32_t num);
std::string KiloFormat(std::int64_t num);

}  // namespace numbers::KiloFormatter
