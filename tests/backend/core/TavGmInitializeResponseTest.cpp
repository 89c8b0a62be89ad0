/*
 * Checks how the answer to the initialize request is read, in two stages. The HTTP status, the
 * return code and the player id decide whether the answer is accepted at all. The optional parts
 * are then judged one by one, and an unusable one is left out without refusing the rest. Debug
 * mode is on because the tests also look for the logged reasons.
 */
#include <gtest/gtest.h>

#include "backend/core/TavGmInitializeResponse.h"
#include "foundation/log/TavLog.h"
#include "tests/support/LogCapture.h"

namespace {

using TarvoGM::TavGmInitializeResponse;

class TavGmInitializeResponseTest : public ::testing::Test {
 protected:
  TavGmInitializeResponseTest() { TarvoLog::TavLog::SetIsDebugModeOn(true); }
  ~TavGmInitializeResponseTest() override { TarvoLog::TavLog::SetIsDebugModeOn(false); }
  testing_support::LogCapture logs;
};

TEST_F(TavGmInitializeResponseTest, AcceptsOnlyStatus200ASuccessfulEnvelopeAndAPlayerId) {
  struct Case {
    long status;
    const char* body;
    bool accepted;
  };
  // The return code may be the number 0 or the text "0", but the player id must be a JSON integer
  // other than 0; negative ids pass. The row with status 500 has a body that would otherwise be
  // accepted, so the status alone refuses it.
  const Case cases[] = {
      {200, R"({"ServerReturnCode":0,"playerId":42,"gameSettings":"{}"})", true},
      {200, R"({"ServerReturnCode":"0","playerId":-3,"gameSettings":"{}"})", true},
      {500, R"({"ServerReturnCode":0,"playerId":42,"gameSettings":"{}"})", false},
      {0, "", false},
      {200, R"({"ServerReturnCode":3,"playerId":42})", false},
      {200, R"({"ServerReturnCode":0,"gameSettings":"{}"})", false},  // no player id
      {200, R"({"ServerReturnCode":0,"playerId":0})", false},         // 0 means "not registered"
      {200, R"({"ServerReturnCode":0,"playerId":42.0})", false},      // never with a decimal point
      {200, R"({"ServerReturnCode":0,"playerId":"42"})", false},
      {200, "garbage", false},
  };
  for (const Case& c : cases) {
    TavGmInitializeResponse r = TavGmInitializeResponse::Read(c.status, c.body);
    EXPECT_EQ(r.Accepted, c.accepted) << c.status << " " << c.body;
    // A failure text is present exactly when the answer is refused.
    EXPECT_EQ(r.Failure.empty(), c.accepted) << c.body;
  }
  EXPECT_TRUE(logs.Contains("missing a usable \"playerId\""));
}

TEST_F(TavGmInitializeResponseTest, OptionalPartsThatCannotBeUsedAreLeftOut) {
  struct Case {
    const char* extra;  // keys after the envelope and player id
    bool hasAbTest;
    bool hasGameSettings;
    bool hasServerTime;
  };
  // An A/B test needs both id and group: the text "2" works as a group, 1.5 does not, and
  // 4294967296 is 2^32, too large for a 32-bit id. Game settings may be an object or a text
  // holding one, but not an array. The server time must be above 0 and may be given as text.
  const Case cases[] = {
      {R"("abTestId":4,"abTestGroup":"2","gameSettings":"{\"appStoreId\":\"a\"}","serverTime":1700000000000)", true,
       true, true},
      {R"("abTestId":4,"gameSettings":{"appStoreId":"a"})", false, true, false},
      {R"("abTestId":4,"abTestGroup":1.5)", false, false, false},
      {R"("abTestId":4294967296,"abTestGroup":1)", false, false, false},
      {R"("gameSettings":"not json","serverTime":0)", false, false, false},
      {R"("gameSettings":"[1]","serverTime":"1700000000000")", false, false, true},
      {R"("gameSettings":7,"serverTime":-5)", false, false, false},
  };
  for (const Case& c : cases) {
    // The fixed part ends in a comma, so each row has to supply at least one key to form valid
    // JSON.
    const std::string body = std::string(R"({"ServerReturnCode":0,"playerId":9,)") + c.extra + "}";
    TavGmInitializeResponse r = TavGmInitializeResponse::Read(200, body);
    ASSERT_TRUE(r.Accepted) << body;
    EXPECT_EQ(r.AbTest.has_value(), c.hasAbTest) << body;
    EXPECT_EQ(r.GameSettings.has_value(), c.hasGameSettings) << body;
    EXPECT_EQ(r.ServerTimeMilliseconds.has_value(), c.hasServerTime) << body;
    if (c.hasAbTest) {
      // The group was sent as text and comes out as the number 2.
      EXPECT_EQ(*r.AbTest, std::make_pair(4, 2));
    }
    if (c.hasGameSettings) {
      // Both ways of sending the settings must lead to the same store id.
      EXPECT_EQ(r.GameSettings->AppStoreId(), "a");
    }
  }
  // The log is not cleared between rows, so these messages may come from any of them.
  EXPECT_TRUE(logs.Contains("without a usable \"abTestGroup\""));
  EXPECT_TRUE(logs.Contains("the local game settings are kept"));
}

}  // namespace
