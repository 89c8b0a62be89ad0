// Parameter dictionaries keep the caller's order and write values in their default text form.
#include "analytics/AnalyticsParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace analytics_test {
namespace {

using TarvoAnalytics::AnalyticsParameters;
using TarvoAnalytics::AnalyticsValue;
using TarvoAnalytics::DefaultText;

// Checks the parameter dictionary on its own, without controller or connectors, and then the text
// each kind of value turns into. Order and text both matter because design event ids are built
// from them.
TEST(AnalyticsParametersTest, KeepsInsertionOrderAndReplacesInPlace) {
  AnalyticsParameters parameters{{"z", 1}, {"a", 2}, {"m", 3}};
  // Replacing changes the kind from number to string but not the place: z, a, m stays as it is,
  // and only the new key b goes to the end.
  parameters.Set("a", std::string("x"));
  parameters.Set("b", true);
  std::vector<std::string> keys;
  for (const auto& [key, value] : parameters) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "b"}));
  ASSERT_NE(parameters.Find("a"), nullptr);
  EXPECT_EQ(DefaultText(*parameters.Find("a")), "x");
  EXPECT_EQ(parameters.Find("missing"), nullptr);
}

TEST(AnalyticsParametersTest, DefaultTextOfEachKind) {
  struct Case {
    AnalyticsValue value;
    const char* text;
  };
  const Case cases[] = {
      {std::monostate{}, ""},
      {true, "True"},
      {false, "False"},
      {-5, "-5"},
      {std::int64_t{9000000000}, "9000000000"},
      {1.5f, "1.5"},
      {0.1f, "0.1"},  // the float's own shortest digits, not the double's widening
      {1e20, "1E+20"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::string("w"), "w"},
  };
  // The float and double cases keep their own types inside AnalyticsValue, so 0.1f must give 0.1
  // although its widened double has more digits.
  for (const Case& c : cases) EXPECT_EQ(DefaultText(c.value), c.text);
}

}  // namespace
}  // namespace analytics_test
