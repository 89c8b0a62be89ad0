/*
 * Checks that Clamp limits a value to the range between two edges, whichever edge comes first,
 * including negative edges and a range of a single point.
 */
#include "numbers/NumberExtensions.h"

#include <gtest/gtest.h>

namespace {

using numbers::NumberExtensions::Clamp;

TEST(NumberExtensions, ClampTakesItsEdgesInEitherOrder) {
  struct Case {
    float value, edge1, edge2, expected;
  };
  const Case cases[] = {
      {5, 10, 0, 5},  {-1, 10, 0, 0}, {11, 0, 10, 10},        {11, 10, 0, 10},
      {-1, 0, 10, 0}, {3, 3, 3, 3},   {-2.5f, -1, -4, -2.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(Clamp(c.value, c.edge1, c.edge2), c.expected) << c.value;
}

}  // namespace
