/*
 * Checks the functions that turn text into ScientificFloat values, adjust those values and turn
 * them back into numbers or text. Parsed and adjusted values are compared by exact prefix and
 * power, so a number of the right size in another form still fails. The parsers and Random return
 * new values, while Round and FloorToInt change the object they are given and notify its
 * listeners. The two parsers answer bad text differently: one gives zero, the other throws.
 */
#include "numbers/Extensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "tests/numbers/NumbersTestSupport.h"

namespace {

using Halvek::FloatingPoint::ScientificFloat;
namespace Extensions = Halvek::FloatingPoint::Extensions;
using numbers_test::HasParts;
using numbers_test::Parts;

// The power is the number of digits less one. A minus sign is no digit but does take one of the
// six characters: "-99999" has five digits, hence power 4. Zeros of any length must end at power 0
// instead of keeping their length.
TEST(Extensions, ParseScientificFloatKeepsSixDigitsAndCountsThePower) {
  struct Case {
    const char* text;
    Parts expected;
  };
  const Case cases[] = {
      {"1234567890", {1.23456f, 9}},  // only the first six characters reach the prefix
      {"5", {5.0f, 0}},
      {"42", {4.2f, 1}},
      {"999999", {9.99999f, 5}},
      {"-123", {-1.23f, 2}},
      {"-99999", {-9.9999f, 4}},
      {"0", {0.0f, 0}},
      {"00", {0.0f, 0}},
      {"000000000000", {0.0f, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasParts(Extensions::ParseScientificFloat(c.text), c.expected)) << c.text;
}

// Bad text gives the same pair as "0", so a caller cannot tell the two apart from the result.
TEST(Extensions, ParseScientificFloatGivesZeroForUnreadableText) {
  for (const char* text : {"", "12a", "abc", "-", "1,234", "inf", "nan", "0x1F", "  ", "1.2.3"})
    EXPECT_TRUE(HasParts(Extensions::ParseScientificFloat(text), {0.0f, 0})) << '"' << text << '"';
  // A string longer than the int range of powers is not representable either way; a long one saturates.
  EXPECT_TRUE(HasParts(Extensions::ParseScientificFloat(std::string(400, '7')), {7.77777f, 399}));
}

TEST(Extensions, ParseScientificFloatString) {
  struct Case {
    const char* text;
    Parts expected;
  };
  // The parsed halves are normalized together: "15e2" becomes 1.5 with power 2 + 1 = 3, and
  // "0.5e+1" becomes 5 with power 1 - 1 = 0. A zero prefix drops whatever exponent was written.
  const Case cases[] = {
      {"1.5e3", {1.5f, 3}},     {"1.5E3", {1.5f, 3}},
      {"-2.5e-7", {-2.5f, -7}}, {"15e2", {1.5f, 3}},
      {"0e0", {0.0f, 0}},       {"0e9", {0.0f, 0}},
      {"0.5e+1", {5.0f, 0}},    {"9.99999e2147483647", {9.99999f, 2147483647}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(HasParts(Extensions::ParseScientificFloatString(c.text), c.expected)) << c.text;
}

TEST(Extensions, ParseScientificFloatStringRejectsBadText) {
  // A missing half, a second exponent, a fractional power and a power beyond int all raise the
  // same error type. "99.99999e0" is well formed, but its prefix is one that ScientificFloat
  // refuses to normalize.
  for (const char* text : {"", "1.5", "e5", "1.5e", "1.5e3e4", "abce5", "1.5e99999999999", "1e1.5", "nane1", "infe1",
                           "1e308e1", "1e 5x", "99.99999e0"})
    EXPECT_THROW(Extensions::ParseScientificFloatString(text), std::invalid_argument) << '"' << text << '"';
}

TEST(Extensions, RoundAndFloorChangeTheGivenObject) {
  struct Case {
    const char* name;
    bool floor;
    Parts value;
    int digits;
    float prefix;
  };
  // The decimals kept are the smaller of the requested digits and the size of the power: 1.26 at
  // power 1 with 2 digits keeps one decimal and gives 1.3. The power is left alone, so 9.996 at
  // power 2 becomes 10.0, outside the normal prefix range.
  const Case cases[] = {
      {"round keeps digits", false, {1.23456f, 4}, 2, 1.23f},
      {"round up", false, {1.236f, 4}, 2, 1.24f},
      {"round is not renormalized", false, {9.996f, 2}, 2, 10.0f},
      {"decimals limited by the power", false, {1.26f, 1}, 2, 1.3f},
      {"power 0 rounds to whole, ties to even", false, {2.5f, 0}, 3, 2.0f},
      {"ties to even upwards", false, {3.5f, 0}, 3, 4.0f},
      {"negative power counts by its size", false, {1.26f, -1}, 2, 1.3f},
      {"floor", true, {1.239f, 4}, 2, 1.23f},
      {"floor of a negative prefix", true, {-1.231f, 4}, 2, -1.24f},
      {"floor to whole", true, {9.99f, 0}, 5, 9.0f},
  };
  for (const auto& c : cases) {
    ScientificFloat value(c.value.prefix, c.value.power);
    ScientificFloat& result = c.floor ? Extensions::FloorToInt(value, c.digits) : Extensions::Round(value, c.digits);
    // The returned reference is the argument itself, which lets calls be chained without a copy.
    EXPECT_EQ(&result, &value) << c.name;
    EXPECT_TRUE(HasParts(value, {c.prefix, c.value.power})) << c.name;
  }
}

TEST(Extensions, RoundRaisesPropertyChangedOnlyWhenThePrefixChanges) {
  ScientificFloat value(1.5f, 3);
  int raised = 0;
  value.PropertyChanged().Subscribe([&] { ++raised; });
  // Two decimals of 1.5 are 1.5 again, and storing an equal prefix must stay silent.
  Extensions::Round(value, 2);
  EXPECT_EQ(raised, 0);
  Extensions::FloorToInt(value, 0);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(HasParts(value, {1.0f, 3}));
}

TEST(Extensions, RandomScalesByAFactorDrawnAroundOne) {
  float lo = 0, hi = 0;
  // The two fractions are distances below and above 1, so the generator is asked for a factor from
  // 1 - 0.25 to 1 + 0.5. The stub's 1.5 then turns prefix 2 into 3.
  const ScientificFloat result = Extensions::Random(ScientificFloat(2.0f, 10), 0.25f, 0.5f, [&](float a, float b) {
    lo = a;
    hi = b;
    return 1.5f;
  });
  EXPECT_EQ(lo, 0.75f);
  EXPECT_EQ(hi, 1.5f);
  EXPECT_TRUE(HasParts(result, {3.0f, 10}));
  // With the built-in generator 1000 must land between 900 and 1200; the extra 0.1 allows for
  // single-precision rounding.
  for (int i = 0; i < 200; ++i) {
    const double drawn = static_cast<double>(Extensions::Random(ScientificFloat(1.0f, 3), 0.1f, 0.2f));
    EXPECT_GE(drawn, 899.9);
    EXPECT_LE(drawn, 1200.1);
  }
}

TEST(Extensions, ToDouble) {
  EXPECT_EQ(Extensions::ToDouble(ScientificFloat(1.5f, 3)), 1500.0);
  EXPECT_EQ(Extensions::ToDouble(ScientificFloat(-4.0f, -2)), -4.0 * 1e-2);
  // Overflow gives infinity here, unlike the explicit cast to double, which logs an error and
  // gives 0.
  EXPECT_EQ(Extensions::ToDouble(ScientificFloat(1.0f, 400)), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Extensions::ToDouble(ScientificFloat(1.0f, -400)), 0.0);
}

TEST(Extensions, Beautify) {
  struct Case {
    Parts value;
    int places;
    const char* text;
  };
  // The power is split into a suffix for its whole threes and a shift for the rest: 1.23456 at
  // power 4 is 12.3456 thousands, shown as "12.35k". Below a thousand no decimals are shown and
  // halves round away from zero, so 2.5 gives "3" where Round gives 2. A negative value that
  // rounds to zero loses its sign.
  const Case cases[] = {
      {{9.9999f, 5}, 2, "999.99k"},  {{1.23456f, 4}, 2, "12.35k"}, {{1.5f, 2}, 2, "150"},
      {{1.5f, 15}, 2, "1.5aa"},      {{1.0f, 3}, 2, "1k"},         {{1.2345f, 6}, 0, "1m"},
      {{1.23456f, 7}, 3, "12.346m"}, {{-1.5f, 3}, 2, "-1.5k"},     {{9.999f, 2}, 2, "1,000"},
      {{1.5f, 0}, 2, "2"},           {{2.5f, 0}, 2, "3"},          {{5.0f, -1}, 2, "1"},
      {{-4.0f, -1}, 2, "0"},         {{0.0f, 0}, 2, "0"},          {{1.0f, 12}, 1, "1t"},
      {{1.0f, 2043}, 2, "1baa"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Extensions::Beautify(ScientificFloat(c.value.prefix, c.value.power), c.places), c.text)
        << c.value.prefix << "E" << c.value.power;
  // The largest power still gets a suffix of letters only.
  const std::string largest = Extensions::Beautify(ScientificFloat(4.2f, 2147483647), 2);
  // 2147483647 leaves 1 when divided by 3, so 4.2 is shifted one place to 42.
  EXPECT_EQ(largest.substr(0, 2), "42");
  EXPECT_EQ(largest.substr(2), Extensions::PresentationPostFix(2147483647));
}

TEST(Extensions, PresentationPostFix) {
  struct Case {
    int power;
    const char* suffix;
  };
  // Past "t", letters count in base 26 with a as zero, padded to two places. Power 2040 is step
  // 680, or 675 after the first "aa", giving "zz"; the next step is 676 = 1 * 26 * 26, hence "baa"
  // and not "aaa".
  const Case cases[] = {
      {0, ""},    {2, ""},    {3, "k"},   {6, "m"},   {9, "b"},     {12, "t"},     {14, "t"},
      {15, "aa"}, {18, "ab"}, {90, "az"}, {93, "ba"}, {2040, "zz"}, {2043, "baa"}, {-3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::PresentationPostFix(c.power), c.suffix) << c.power;
  EXPECT_FALSE(Extensions::PresentationPostFix(std::numeric_limits<int>::max()).empty());
}

}  // namespace
