/*
 * Checks how whole amounts are shortened to at most one decimal and a unit letter, in a 32-bit and
 * a 64-bit overload that agree on the amounts tested in both.
 */
#include "numbers/KiloFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using numbers::KiloFormatter::KiloFormat;

TEST(KiloFormatter, ThirtyTwoBitAmounts) {
  struct Case {
    std::int32_t num;
    const char* text;
  };
  // Shortening starts at 10000 in size, and digits past the first decimal are cut off: 1250000
  // gives "1.2M". A zero decimal is dropped. The smallest value is included because its positive
  // counterpart does not fit the type.
  const Case cases[] = {
      {0, "0"},
      {5, "5"},
      {999, "999"},
      {9999, "9.999"},  // grouped thousands, the comma turned into a full stop
      {10000, "10K"},
      {12345, "12.3K"},
      {999999, "999.9K"},  // rounded down, never 1000K
      {1000000, "1M"},
      {1250000, "1.2M"},
      {999999999, "999.9M"},
      {1000000000, "1B"},
      {2147483647, "2.1B"},
      {-5, "-5"},
      {-9999, "-9.999"},
      {-10000, "-10K"},
      {-12345, "-12.3K"},
      {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
  };
  for (const auto& c : cases) EXPECT_EQ(KiloFormat(c.num), c.text) << c.num;
}

TEST(KiloFormatter, SixtyFourBitAmountsAddTrillions) {
  struct Case {
    std::int64_t num;
    const char* text;
  };
  // Trillions are the last unit, so larger amounts just grow more digits in front of the T.
  const Case cases[] = {
      {0, "0"},
      {-9999, "-9.999"},
      {12345, "12.3K"},
      {2147483647, "2.1B"},
      {999999999999, "999.9B"},
      {1000000000000, "1T"},
      {1500000000000, "1.5T"},
      {-1500000000000, "-1.5T"},
      {std::numeric_limits<std::int64_t>::max(), "9223372T"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372T"},
  };
  for (const auto& c : cases) EXPECT_EQ(KiloFormat(c.num), c.text) << c.num;
}

}  // namespace
