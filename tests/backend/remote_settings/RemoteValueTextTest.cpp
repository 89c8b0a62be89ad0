/*
 * Checks how remote setting values turn into typed values, along two paths with different
 * strictness. Text goes through the Parse functions, which give nothing unless the whole text fits
 * the type. List elements go through ConvertElement, which looks at the JSON type first and also
 * converts between numbers, switches and text. In both, an empty optional means "not convertible",
 * so a real 0 or false stays distinct from a failure.
 */
#include "backend/remote_settings/RemoteValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/remote_settings/TavRemoteSettingsProvider.h"

namespace {

namespace Text = TarvoGM::RemoteSettings::RemoteValueText;
using TarvoGM::JsonValue;
using TarvoGM::RemoteSettings::TavRemoteSettingsProvider;

TEST(RemoteValueText, NumbersAndSwitchesReadBackByTheUsualRules) {
  struct Case {
    std::string text;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<bool> asBool;
  };
  // Spaces around a number and one leading sign are accepted. An int must be written as plain
  // digits, so "1e3" is only a float although its value is whole.
  const std::vector<Case> cases = {
      {"3", 3, 3.0f, std::nullopt},
      {" -12 ", -12, -12.0f, std::nullopt},
      {"+5", 5, 5.0f, std::nullopt},
      {"2.5", std::nullopt, 2.5f, std::nullopt},
      {"1e3", std::nullopt, 1000.0f, std::nullopt},
      {"2147483648", std::nullopt, 2147483648.0f, std::nullopt},  // past the 32-bit range
      {"True", std::nullopt, std::nullopt, true},
      {"fALSE", std::nullopt, std::nullopt, false},
      {"1", 1, 1.0f, std::nullopt},  // a switch is never a number
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Text::ParseInt(c.text), c.asInt);
    EXPECT_EQ(Text::ParseFloat(c.text), c.asFloat);
    EXPECT_EQ(Text::ParseBool(c.text), c.asBool);
  }
}

// The text must lead back to exactly the same float, even for a very small value and the largest
// finite one, yet carry no needless digits: 0.1f gives "0.1" and 2.0f gives "2".
TEST(RemoteValueText, FloatTextIsShortestAndReadsBack) {
  for (float value : {0.1f, 2.5f, -1.0f, 1e-7f, 3.4028235e38f}) {
    const std::string text = Text::OfFloat(value);
    EXPECT_EQ(Text::ParseFloat(text), value) << text;
  }
  EXPECT_EQ(Text::OfFloat(0.1f), "0.1");
  EXPECT_EQ(Text::OfFloat(2.0f), "2");
}

TEST(RemoteValueText, ListElementsConvertLikeAGeneralConversion) {
  const JsonValue list = JsonValue::parse(R"([1, "2", 2.5, 3.5, true, "x", null, [1], 4294967296, -7])");
  std::vector<std::optional<int>> ints;
  std::vector<std::optional<bool>> bools;
  std::vector<std::optional<std::string>> strings;
  for (const JsonValue& element : list) {
    ints.push_back(TavRemoteSettingsProvider::ConvertElement<int>(element));
    bools.push_back(TavRemoteSettingsProvider::ConvertElement<bool>(element));
    strings.push_back(TavRemoteSettingsProvider::ConvertElement<std::string>(element));
  }
  const std::optional<int> none;
  // Fractions round half to even; 2^32 does not fit 32 bits.
  EXPECT_EQ(ints, (std::vector<std::optional<int>>{1, 2, 2, 4, 1, none, none, none, none, -7}));
  const std::optional<bool> noBool;
  // Any number other than zero converts to true, even 2^32, which has no int result. Text does not
  // take that route: "2" gives an int but no bool.
  EXPECT_EQ(bools,
            (std::vector<std::optional<bool>>{true, noBool, true, true, true, noBool, noBool, noBool, true, true}));
  const std::optional<std::string> noText;
  EXPECT_EQ(strings, (std::vector<std::optional<std::string>>{"1", "2", "2.5", "3.5", "True", "x", noText, noText,
                                                              "4294967296", "-7"}));
  EXPECT_EQ(TavRemoteSettingsProvider::ConvertElement<std::int64_t>(JsonValue(4294967296LL)), 4294967296LL);
  // 1e19 lies above the 64-bit signed limit of about 9.22e18, so the result is empty rather than a
  // wrapped or clamped number.
  EXPECT_EQ(TavRemoteSettingsProvider::ConvertElement<std::int64_t>(JsonValue(1e19)), std::nullopt);
  EXPECT_EQ(TavRemoteSettingsProvider::ConvertElement<float>(JsonValue("0.5")), 0.5f);
  EXPECT_EQ(TavRemoteSettingsProvider::ConvertElement<double>(JsonValue(false)), 0.0);
}

}  // namespace
