/*
 * Feeds fixed texts to the JSON parser, to the value-to-text conversion and to the check of a
 * server reply, and compares the results with expected values. The parser tests pin down how
 * numbers are typed and where nesting is cut off. The reply check hands back both a verdict and
 * the parsed object and writes its reason for a refusal to the log, so its test runs under a
 * fixture that captures log lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/core/TavGmHelper.h"
#include "backend/core/TavGmJson.h"
#include "tests/support/LogCapture.h"
#include "foundation/log/TavLog.h"

namespace {

using TarvoGM::JsonValue;
namespace TavGmJson = TarvoGM::TavGmJson;

TEST(TavGmJson, NumbersWithoutADecimalPointAreSigned64BitIntegersOthersDoubles) {
  struct Case {
    const char* text;
    bool isInteger;
    double value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"-7", true, -7},
      {"9223372036854775807", true, 9223372036854775807.0},
      {"9223372036854775808", false, 9223372036854775808.0},  // beyond int64: no wrap to negative
      {"1.0", false, 1.0},
      {"2.5", false, 2.5},
      {"1e3", false, 1000.0},
  };
  for (const Case& c : cases) {
    auto parsed = TavGmJson::Parse(std::string("{\"n\":") + c.text + "}");
    ASSERT_TRUE(parsed) << c.text;
    const JsonValue& n = (*parsed)["n"];
    EXPECT_EQ(n.is_number_integer(), c.isInteger) << c.text;
    // nlohmann::json on its own types a non-negative literal as unsigned, and is_number_integer()
    // is true for that type as well. This extra check is what proves that the value is held as
    // signed.
    EXPECT_FALSE(n.is_number_unsigned()) << c.text;
    EXPECT_DOUBLE_EQ(n.get<double>(), c.value) << c.text;
  }
  // The double comparison above cannot show this: 9223372036854775807 rounds to
  // 9223372036854775808 as a double. Reading the value back as int64 proves that no digit was
  // lost.
  EXPECT_EQ((*TavGmJson::Parse("[9223372036854775807]"))[0].get<std::int64_t>(), INT64_MAX);
}

TEST(TavGmJson, RefusesBrokenAndTooDeeplyNestedText) {
  std::string error;
  // The last text is a quoted string holding the byte 0xFF, which cannot occur in UTF-8, so the
  // parser has to check the encoding as well as the grammar.
  for (const char* text : {"", "{", "{\"a\":}", "nul", "{\"a\":1}x", "\"\xff\""}) {
    EXPECT_FALSE(TavGmJson::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // One level over the limit and otherwise well formed, so depth alone is the reason for the
  // refusal. Exactly MaxDepth levels, below, must still pass.
  const std::string deep(TavGmJson::MaxDepth + 1, '[');
  EXPECT_FALSE(TavGmJson::Parse(deep + std::string(TavGmJson::MaxDepth + 1, ']')));
  const std::string fits(TavGmJson::MaxDepth, '[');
  EXPECT_TRUE(TavGmJson::Parse(fits + std::string(TavGmJson::MaxDepth, ']')));
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(TavGmJson::Parse("{\"a\":\"" + std::string(1000, '[') + "\\\"\"}"));
}

TEST(TavGmJson, ValueTextFollowsTheEnvelopeRules) {
  EXPECT_EQ(TavGmJson::ValueText(JsonValue("0")), "0");
  EXPECT_EQ(TavGmJson::ValueText(JsonValue(std::int64_t{-12})), "-12");
  EXPECT_EQ(TavGmJson::ValueText(JsonValue(1.5)), "1.5");
  EXPECT_EQ(TavGmJson::ValueText(JsonValue(true)), "True");
  EXPECT_EQ(TavGmJson::ValueText(JsonValue(nullptr)), "");
  EXPECT_EQ(TavGmJson::ValueText(JsonValue::array({1, 2})), "[1,2]");
}

// Debug mode is static state of the log, so it is switched on for the test and off again
// afterwards. The capture is a member and therefore starts empty in each test.
class TavGmHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { TarvoLog::TavLog::SetIsDebugModeOn(true); }
  void TearDown() override { TarvoLog::TavLog::SetIsDebugModeOn(false); }
  testing_support::LogCapture logs;
};

TEST_F(TavGmHelperTest, JudgesTheServerReturnCode) {
  struct Case {
    const char* body;
    bool success;
    const char* logged;  // expected error line part; nullptr: nothing logged
  };
  // Success needs an object whose code is zero, as a number or as text. The code printed in the
  // log is a separate integer reading: "ok", null and the too large 99999999999 print 0 and still
  // fail, while -1 stands for a missing code or a body that is not an object.
  const Case cases[] = {
      {R"({"ServerReturnCode":0,"playerId":5})", true, nullptr},
      {R"({"ServerReturnCode":"0"})", true, nullptr},
      {R"({"ServerReturnCode":" -0 "})", true, nullptr},
      {R"({"ServerReturnCode":0.0})", true, nullptr},
      {R"({"ServerReturnCode":3})", false,
       "[TavGmHelper] : Server Error! ServerReturnCode: 3 result[\"ServerReturnCode\"] = 3"},
      {R"({"ServerReturnCode":"3"})", false, "Server Error! ServerReturnCode: 3 result[\"ServerReturnCode\"] = 3"},
      {R"({"ServerReturnCode":"ok"})", false, "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = ok"},
      {R"({"ServerReturnCode":99999999999})", false, "Server Error! ServerReturnCode: 0 result"},
      {R"({"ServerReturnCode":null})", false, "Server Error! ServerReturnCode: 0 result[\"ServerReturnCode\"] = "},
      {R"({"playerId":5})", false, "Server Error! ServerReturnCode: -1"},
      {R"([0])", false, "Server Error! ServerReturnCode: -1"},
      {R"(0)", false, "Server Error! ServerReturnCode: -1"},
      {"<html>oops</html>", false, "[TavGmHelper] : Response CAN NOT be parsed: <html>oops</html>"},
  };
  for (const Case& c : cases) {
    // Cleared per case, because the check below expects exactly one line from a failing reply.
    logs.lines.clear();
    // A leftover value shows that the call overwrites its output even when it returns false.
    TarvoGM::JsonDictionary result = "stale";
    EXPECT_EQ(TarvoGM::TavGmHelper::GetServerResult(c.body, result), c.success) << c.body;
    if (c.logged == nullptr) {
      EXPECT_TRUE(logs.lines.empty()) << c.body;
    } else {
      ASSERT_EQ(logs.lines.size(), 1u) << c.body;
      EXPECT_EQ(logs.lines[0].first, engine::log::Channel::Error);
      EXPECT_NE(logs.lines[0].second.find(c.logged), std::string::npos) << logs.lines[0].second;
    }
    // The parsed object is handed out for every object body, null for anything else.
    const bool isObject = c.body[0] == '{';
    EXPECT_EQ(result.is_object(), isObject) << c.body;
    if (!isObject) {
      EXPECT_TRUE(result.is_null()) << c.body;
    }
  }
}

}  // namespace
