/*
 * Checks ScientificFloat, a number held as a float prefix and an int power of ten. The constructor
 * brings the prefix into the range from 1 up to 10, while the setters store what they are given,
 * which the tests use to build values the constructor would never leave. Arithmetic results are
 * normalized again, and powers stop at the int limits instead of wrapping. Later tests cover
 * ordering, conversions and text. HasParts compares both fields exactly, and ErrorLines captures
 * what failing conversions log.
 */
#include "numbers/ScientificFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "numbers/DivideByZeroError.h"
#include "tests/numbers/NumbersTestSupport.h"

namespace {

using Halvek::FloatingPoint::DivideByZeroError;
using Halvek::FloatingPoint::ScientificFloat;
using numbers_test::ErrorLines;
using numbers_test::HasParts;
using numbers_test::Parts;

// The ends of the power's range, where results must saturate.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

struct ConstructionCase {
  float prefix;
  int power;
  Parts expected;
};

TEST(ScientificFloat, ConstructionNormalizesThePrefixIntoOneToTen) {
  // The shift is the floor of the prefix's decimal logarithm: 1234 moves three places to 1.234 at
  // power 3, and 0.5 moves one place the other way to 5 at power -1. Zero has no logarithm and
  // always takes power 0.
  const ConstructionCase cases[] = {
      {0.5f, 0, {5.0f, -1}},          {1234.0f, 0, {1.234f, 3}}, {-0.05f, 2, {-5.0f, 0}},
      {0.0f, 7, {0.0f, 0}},           {-0.0f, -3, {0.0f, 0}},    {9.99999f, 4, {9.99999f, 4}},
      {1.0f, IntMin, {1.0f, IntMin}}, {-25.0f, 1, {-2.5f, 2}},   {10.0f, 0, {1.0f, 1}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(HasParts(ScientificFloat(c.prefix, c.power), c.expected)) << c.prefix << "E" << c.power;
  EXPECT_TRUE(HasParts(ScientificFloat(), {0.0f, 0}));
}

TEST(ScientificFloat, ConstructionRejectsPrefixesItCannotNormalize) {
  // Just below 100 the single-precision logarithm rounds up to 2 and leaves the prefix below 1.
  try {
    ScientificFloat(99.99999f, 0);
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Prefix of a scientific expression should be higher than 1!");
  }
  // TryCreate reports the same refusal as an empty optional, for callers that do not want an
  // exception.
  EXPECT_FALSE(ScientificFloat::TryCreate(99.99999f, 0).has_value());
  EXPECT_THROW(ScientificFloat(std::numeric_limits<float>::quiet_NaN(), 0), std::invalid_argument);
  EXPECT_THROW(ScientificFloat(std::numeric_limits<float>::infinity(), 0), std::invalid_argument);
}

TEST(ScientificFloat, NormalizationKeepsThePowerInRange) {
  // The largest power scaled up once more stays the largest rather than wrapping to the smallest.
  EXPECT_TRUE(HasParts(ScientificFloat(50.0f, IntMax), {5.0f, IntMax}));
  // The low end mirrors the high one: 0.5 needs one power less than the smallest, so the power
  // stays and the value is in effect ten times larger.
  EXPECT_TRUE(HasParts(ScientificFloat(0.5f, IntMin), {5.0f, IntMin}));
}

TEST(ScientificFloat, Constants) {
  EXPECT_TRUE(HasParts(ScientificFloat::Zero(), {0.0f, 0}));
  EXPECT_TRUE(HasParts(ScientificFloat::MaxValue(), {9.99999f, IntMax}));
  // MinValue is a positive number with the lowest power, not the most negative number.
  EXPECT_TRUE(HasParts(ScientificFloat::MinValue(), {9.99999f, IntMin}));
}

TEST(ScientificFloat, SettersStoreWithoutNormalizingAndRaiseOnlyOnChange) {
  ScientificFloat value(2.0f, 3);
  int raised = 0;
  value.PropertyChanged().Subscribe([&] { ++raised; });
  value.SetPrefix(2.0f);
  value.SetPower(3);
  EXPECT_EQ(raised, 0);
  // 42 stays 42 with its power untouched; each setter raises once for its own field.
  value.SetPrefix(42.0f);
  value.SetPower(-7);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(HasParts(value, {42.0f, -7}));
}

TEST(ScientificFloat, CopiesCarryTheValueButNotTheListeners) {
  ScientificFloat original(1.0f, 1);
  int raised = 0;
  original.PropertyChanged().Subscribe([&] { ++raised; });
  ScientificFloat copy = original;
  // The copy starts without handlers, so changing it must not reach the original's listener.
  copy.SetPrefix(3.0f);
  EXPECT_EQ(raised, 0);
  original = ScientificFloat(4.0f, 4);  // assignment replaces the value quietly, listeners stay
  EXPECT_EQ(raised, 0);
  original.SetPower(5);
  EXPECT_EQ(raised, 1);
}

// The operands pass through the normalizing constructor, whereas the expected result is a raw
// pair, so a result left unnormalized shows up as a failure.
struct ArithmeticCase {
  const char* name;
  ScientificFloat a;
  ScientificFloat b;
  Parts expected;
};

TEST(ScientificFloat, Addition) {
  // The operand with the smaller power is scaled to the larger one before the prefixes are added:
  // 6 at power -1 counts as 0.6, and 9.5 + 0.6 = 10.1 becomes 1.01 at power 1. The last row
  // computes its expected prefix in the same float and double steps, since the comparison is
  // exact.
  const ArithmeticCase cases[] = {
      {"carry into the next power", {9.5f, 0}, {6.0f, -1}, {1.01f, 1}},
      {"same power", {1.5f, 3}, {2.5f, 3}, {4.0f, 3}},
      {"gap of exactly 30 still adds", {1.0f, 30}, {1.0f, 0}, {1.0f, 30}},
      {"opposite signs cancel", {2.5f, 7}, {-2.5f, 7}, {0.0f, 0}},
      {"negative and positive", {-5.0f, 2}, {2.0f, 2}, {-3.0f, 2}},
      {"zero is neutral", {0.0f, 0}, {7.25f, -12}, {7.25f, -12}},
      {"largest values keep the largest power",
       ScientificFloat::MaxValue(),
       ScientificFloat::MaxValue(),
       {static_cast<float>(static_cast<double>(9.99999f + 9.99999f) / 10.0), IntMax}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(c.a + c.b, c.expected)) << c.name;
}

// Past a gap of 30 the smaller operand is far below float precision. Both orders are tried because
// the result must not depend on which side is larger. In 32 bits the gap between the extreme
// powers would wrap to -1 and look like neighbours.
TEST(ScientificFloat, AdditionAcrossAPowerGapAbove30GivesTheGreaterOperand) {
  const ScientificFloat big(1.0f, 40);
  const ScientificFloat small(1.0f, 5);
  EXPECT_TRUE(HasParts(big + small, {1.0f, 40}));
  EXPECT_TRUE(HasParts(small + big, {1.0f, 40}));
  // The extreme powers are 2^32 apart: the gap must not overflow into a small one.
  EXPECT_TRUE(HasParts(ScientificFloat::MaxValue() + ScientificFloat::MinValue(), {9.99999f, IntMax}));
}

TEST(ScientificFloat, AdditionOfPrefixesSetOutsideTheirRangeStaysFinite) {
  ScientificFloat huge(1.0f, 5);
  huge.SetPrefix(3e38f);                           // setters do not normalize
  EXPECT_TRUE(HasParts(huge + huge, {9.99f, 5}));  // the overflowing sum is clamped, not infinite
  ScientificFloat tiny(1.0f, 0);
  tiny.SetPrefix(1e-40f);  // a subnormal float: 9.99995e-41 as stored
  // Adding zero keeps the value but sends the prefix through the sum's normalization, which must
  // shift a subnormal by 41 places.
  const ScientificFloat sum = tiny + ScientificFloat();
  EXPECT_EQ(sum.Power(), -41);
  EXPECT_NEAR(sum.Prefix(), 9.99995f, 1e-5f);
}

TEST(ScientificFloat, AdditionRenormalizesSumsAtEveryDecadeLikeTheLogarithm) {
  // Sums right at and beside each power of ten a float can hold, against floor(log10) in double.
  for (int decade = -44; decade <= 38; ++decade) {
    const auto exact = static_cast<float>(std::pow(10.0, decade));
    for (float sum :
         {std::nextafter(exact, 0.0f), exact, std::nextafter(exact, std::numeric_limits<float>::infinity())}) {
      if (!std::isfinite(sum)) continue;
      ScientificFloat unnormalized(1.0f, 0);
      // The setter puts the sum in place as it is; the constructor would already have normalized
      // it.
      unnormalized.SetPrefix(sum);
      const ScientificFloat result = unnormalized + ScientificFloat();
      int k = static_cast<int>(std::floor(std::log10(static_cast<double>(sum))));
      // The division is done in double and rounded to float once, at the end, because HasParts
      // allows no tolerance.
      auto prefix = static_cast<float>(static_cast<double>(sum) / std::pow(10.0, k));
      if (prefix == 10.0f) {  // a quotient just below 10 rounds up to it and normalizes once more
        prefix = 1.0f;
        ++k;
      }
      EXPECT_TRUE(HasParts(result, {prefix, k})) << sum;
    }
  }
}

TEST(ScientificFloat, Subtraction) {
  // Subtraction behaves as addition of the negated right side, so the rule for wide gaps applies
  // here too and the larger right operand comes back with its sign turned. In the borrow row, 1 -
  // 0.1 = 0.9 at power 1 becomes 9 at power 0.
  const ArithmeticCase cases[] = {
      {"small minus huge is the negated huge one", {1.0f, 5}, {1.0f, 40}, {-1.0f, 40}},
      {"huge minus small is the huge one", {1.0f, 40}, {1.0f, 5}, {1.0f, 40}},
      {"same power", {5.0f, 3}, {2.0f, 3}, {3.0f, 3}},
      {"borrow from the power", {1.0f, 1}, {1.0f, 0}, {9.0f, 0}},
      {"equal values give zero", {4.5f, -8}, {4.5f, -8}, {0.0f, 0}},
      {"below zero", {2.0f, 0}, {5.0f, 0}, {-3.0f, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(c.a - c.b, c.expected)) << c.name;
}

TEST(ScientificFloat, Multiplication) {
  // Prefixes multiply and powers add, then the product is normalized: 5 * 4 = 20 at power 5
  // becomes 2 at power 6. For the largest values both the sum of powers and the extra step from
  // normalizing would pass the int limit.
  const ArithmeticCase cases[] = {
      {"product above ten", {5.0f, 3}, {4.0f, 2}, {2.0f, 6}},
      {"product below ten", {2.0f, -3}, {3.0f, 1}, {6.0f, -2}},
      {"sign", {-2.0f, 0}, {3.0f, 0}, {-6.0f, 0}},
      {"zero either side", {0.0f, 0}, {3.0f, 9}, {0.0f, 0}},
      {"zero the other side", {3.0f, 9}, {0.0f, 0}, {0.0f, 0}},
      {"powers saturate high",
       ScientificFloat::MaxValue(),
       ScientificFloat::MaxValue(),
       {9.99999f * 9.99999f / 10.0f, IntMax}},
      {"powers saturate low", {2.0f, IntMin}, {2.0f, IntMin}, {4.0f, IntMin}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(c.a * c.b, c.expected)) << c.name;
}

TEST(ScientificFloat, Division) {
  // A zero dividend wins over a zero divisor, so 0 / 0 is 0 and the error is kept for nonzero
  // dividends. In the last row the power would be the largest int plus 5, and it saturates.
  const ArithmeticCase cases[] = {
      {"below one", {2.0f, 0}, {4.0f, 0}, {5.0f, -1}},
      {"powers subtract", {6.0f, 10}, {2.0f, 4}, {3.0f, 6}},
      {"sign", {-9.0f, 2}, {3.0f, 0}, {-3.0f, 2}},
      {"zero dividend, zero divisor", {0.0f, 0}, {0.0f, 0}, {0.0f, 0}},
      {"zero dividend", {0.0f, 0}, {4.0f, 4}, {0.0f, 0}},
      {"the largest power by a tiny divisor keeps its power", {4.0f, IntMax}, {2.0f, -5}, {2.0f, IntMax}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(c.a / c.b, c.expected)) << c.name;
  EXPECT_THROW(ScientificFloat(1.0f, 0) / ScientificFloat(0.0f, 0), DivideByZeroError);
  EXPECT_THROW(ScientificFloat(-3.0f, 99) / ScientificFloat(), DivideByZeroError);
}

TEST(ScientificFloat, RemainderTakesAwayWholeMultiples) {
  struct Case {
    const char* name;
    ScientificFloat a;
    ScientificFloat b;
    double expected;
  };
  // The quotient is cut toward zero before its multiple is taken away: -7 / 3 gives -2, and -7 + 6
  // = -1. The results are compared with a tolerance because the steps round in single precision.
  const Case cases[] = {
      {"whole quotient", {7.0f, 0}, {3.0f, 0}, 1.0},      {"dividend smaller than divisor", {5.0f, 0}, {7.0f, 0}, 5.0},
      {"quotient above ten", {1.25f, 2}, {1.0f, 1}, 5.0}, {"quotient above a hundred", {1.0f, 3}, {3.0f, 0}, 1.0},
      {"exact multiple", {1.5f, 3}, {5.0f, 2}, 0.0},      {"sign of the dividend", {-7.0f, 0}, {3.0f, 0}, -1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(static_cast<double>(c.a % c.b), c.expected, 1e-4) << c.name;
}

// The order matches numeric order for positive values but not across signs or zero: -5000 ranks
// above 20, and 0 with power 0 ranks above 0.005 with power -3. Code that sorts mixed signs must
// allow for this.
TEST(ScientificFloat, ComparisonLooksAtPowersFirst) {
  const ScientificFloat negativeThousands(-5.0f, 3);
  const ScientificFloat twenty(2.0f, 1);
  EXPECT_TRUE(negativeThousands > twenty);  // powers decide, whatever the sign
  EXPECT_TRUE(twenty < negativeThousands);
  EXPECT_TRUE(ScientificFloat(0.0f, 0) > ScientificFloat(5.0f, -3));
  EXPECT_TRUE(ScientificFloat(3.0f, 2) > ScientificFloat(2.0f, 2));
  EXPECT_FALSE(ScientificFloat(2.0f, 2) > ScientificFloat(2.0f, 2));
  EXPECT_FALSE(ScientificFloat(2.0f, 2) < ScientificFloat(2.0f, 2));
}

TEST(ScientificFloat, EqualityTreatsEveryZeroAlike) {
  // The constructor resets the power of a zero, so only a setter can produce zeros that differ in
  // power.
  ScientificFloat zeroHigh;
  zeroHigh.SetPower(4);
  ScientificFloat zeroLow;
  zeroLow.SetPower(-2);
  EXPECT_TRUE(zeroHigh == zeroLow);
  EXPECT_FALSE(zeroHigh != zeroLow);
  EXPECT_TRUE(ScientificFloat(1.5f, 3) == ScientificFloat(1.5f, 3));
  EXPECT_TRUE(ScientificFloat(1.5f, 3) != ScientificFloat(1.5f, 4));
  EXPECT_TRUE(ScientificFloat(1.5f, 3) != ScientificFloat(1.6f, 3));
  const ScientificFloat same(7.0f, 7);
  EXPECT_FALSE(same != same);
  EXPECT_TRUE(same >= same);
  EXPECT_TRUE(same <= same);
  EXPECT_TRUE(zeroHigh >= zeroLow);  // equal, though the power of one is greater
  EXPECT_TRUE(zeroLow <= zeroHigh);
  EXPECT_TRUE(ScientificFloat(1.0f, 9) >= ScientificFloat(9.0f, 8));
  EXPECT_FALSE(ScientificFloat(1.0f, 9) <= ScientificFloat(9.0f, 8));
}

TEST(ScientificFloat, MaxAndMinReturnTheOperandItself) {
  const ScientificFloat a(2.0f, 5);
  const ScientificFloat b(3.0f, 4);
  // Addresses are compared because the functions return references; a result taken from temporary
  // operands would dangle after the full expression.
  EXPECT_EQ(&ScientificFloat::Max(a, b), &a);
  EXPECT_EQ(&ScientificFloat::Min(a, b), &b);
  const ScientificFloat c(2.0f, 5);
  EXPECT_EQ(&ScientificFloat::Max(a, c), &c);  // a is not greater: Max gives the second, Min the first
  EXPECT_EQ(&ScientificFloat::Min(a, c), &a);
}

TEST(ScientificFloat, ImplicitConversionsGoThroughTheSevenDigitExponentForm) {
  struct Case {
    const char* name;
    ScientificFloat value;
    Parts expected;
  };
  // Seven significant digits survive: 99999995 would be 9.9999995, which rounds to 10 and so
  // becomes 1 at power 8. Going through digits and a power also lets a double far outside the
  // float range, such as -2.5e200, keep its value.
  const Case cases[] = {
      {"int", 1234, {1.234f, 3}},
      {"negative int", -50, {-5.0f, 1}},
      {"zero int", 0, {0.0f, 0}},
      {"seven digits stay", 9999999, {9.999999f, 6}},
      {"the eighth digit rounds half up", 12345675, {1.234568f, 7}},
      {"rounding carries into the power", 99999995, {1.0f, 8}},
      {"smallest long", std::numeric_limits<std::int64_t>::min(), {-9.223372f, 18}},
      {"largest unsigned long", std::numeric_limits<std::uint64_t>::max(), {1.844674f, 19}},
      {"float", 3.5f, {3.5f, 0}},
      {"double", 1e-300, {1.0f, -300}},
      {"double beyond float", -2.5e200, {-2.5f, 200}},
      {"smallest double is zero", 4.9e-324, {0.0f, 0}},
      {"smallest float is zero", std::numeric_limits<float>::denorm_min(), {0.0f, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(c.value, c.expected)) << c.name;
  // Infinity has no digits to convert, so it is refused instead of becoming the largest value.
  EXPECT_THROW(static_cast<void>(ScientificFloat(std::numeric_limits<double>::infinity())), std::invalid_argument);
}

TEST(ScientificFloat, ExplicitConversions) {
  EXPECT_EQ(static_cast<double>(ScientificFloat(1.5f, 3)), 1500.0);
  EXPECT_EQ(static_cast<double>(ScientificFloat(-2.0f, -1)), -0.2);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.5f, 3)), 1500u);
  // This lies above the signed 64-bit maximum but still fits the unsigned type, so positive values
  // must not take the signed route.
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(1.0f, 19)), 10000000000000000000u);
  // A negative product goes through the signed conversion.
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(-2.0f, 0)), std::numeric_limits<std::uint64_t>::max() - 1);
}

TEST(ScientificFloat, ExplicitConversionsLogAnOverflowAndGiveZero) {
  // Must be alive before the casts, because it installs the sink that collects their log lines.
  ErrorLines errors;
  EXPECT_EQ(static_cast<double>(ScientificFloat(1.0f, 400)), 0.0);
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(2.0f, 19)), 0u);
  // Negative values are limited by the signed range, and -1E+19 lies below its minimum of about
  // -9.22E+18.
  EXPECT_EQ(static_cast<std::uint64_t>(ScientificFloat(-1.0f, 19)), 0u);
  ASSERT_EQ(errors.lines.size(), 3u);
  EXPECT_EQ(errors.lines[0], "1E+400 cannot be converted to double. Overflow");
  EXPECT_EQ(errors.lines[1], "2E+19 cannot be converted to ulong. Overflow");
  EXPECT_EQ(errors.lines[2], "-1E+19 cannot be converted to ulong. Overflow");
}

TEST(ScientificFloat, ToStringWritesPrefixAndSignedPower) {
  struct Case {
    ScientificFloat value;
    const char* text;
  };
  // The prefix is written with the few digits that identify the float, so 1.1f gives "1.1", and
  // the power carries a sign even when it is zero.
  const Case cases[] = {
      {{1.5f, 3}, "1.5E+3"},
      {{2.0f, -5}, "2E-5"},
      {{}, "0E+0"},
      {{-1.234f, 0}, "-1.234E+0"},
      {{9.99999f, IntMax}, "9.99999E+2147483647"},
      {{1.1f, 1}, "1.1E+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
}

}  // namespace
