// The time-out and the retry interval of every reporting send, on the virtual clock: the server
// holds the request, and virtual time is stepped to just before and just after each rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SignalTestHook.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/reporting/TavGmSessionReporting.h"
#include "engine/platform/SettingsStore.h"
#include "tests/backend/reporting/ReportingTestSupport.h"

namespace reporting_test {
namespace {

using TarvoGM::TavGm;
using TarvoGM::TavGmConfig;
using TarvoGM::TavGmSessionReporting;

enum class Send { Attribution, PushToken, AbTest, AdvertisingId, SessionData, SessionConfirmation, Payment };

struct SendCase {
  Send send;
  const char* endpoint;
  double timeoutSeconds;  // 0: the send waits as long as it takes
  const char* failure;    // the log line of a failed send
  bool retried;           // sent again after the retry interval
};

const SendCase Cases[] = {
    {Send::Attribution, "updatePlayerAppsFlyerAttributes", 10, "UpdatePlayerAppsFlyerAttribution FAILED!", true},
    {Send::PushToken, "updatePlayerPushAttributes", 10, "Push Attributes Update FAILED!", true},
    {Send::AbTest, "updatePlayerAbTestAttributes", 10, "AB Test update FAILED!", false},
    {Send::AdvertisingId, "updatePlayerAdvertiserId", 10, "Player Advertising Id could NOT be updated!", true},
    {Send::SessionData, "updateSessionData", 10, "ReportSessionForNewMarketing FAILED!", true},
    {Send::SessionConfirmation, "updateSessionDataSuccess", 10, "NotifyServer FAILED!", true},
    {Send::Payment, "payment", 0, "Payment REJECTED!", false},
};

class SendTimeOutTest : public ReportingTest, public ::testing::WithParamInterface<SendCase> {
 protected:
  // Nothing queued, nothing unconfirmed, nothing in flight.
  bool Settled() {
    const auto& settings = engine::Settings();
    return InFlight() == 0 && !Reporting().SessionReporting().IsReportInProgress() &&
           settings.GetString(TavGmSessionReporting::SentImpressionDataKey, "{}") == "{}" &&
           settings.GetString(TavGmSessionReporting::UpdatedSessionDataKeysKey, "").empty();
  }

  void Start(Send send) {
    switch (send) {
      case Send::Attribution:
        TavGm::Config()->SetConversionData(R"({"media_source":"net"})");
        Reporting().UpdatePlayerAttribution();
        break;
      case Send::PushToken: Reporting().UpdatePushToken("token-1", "os-1"); break;
      case Send::AbTest: Reporting().UpdateAbTestAttributes(7, 2, nullptr); break;
      case Send::AdvertisingId:  // answered by the platform in the first session
        TavGm::Config()->SetAdvertisingId("ad-id-1");
        engine::SignalTestHook::Raise(TavGmConfig::AdvertisingIdReceived());
        break;
      case Send::SessionData:
      case Send::SessionConfirmation:  // the data request is answered, its confirmation held
        runtime.SetApplicationPaused(false);
        RunFor(3);
        runtime.SetApplicationPaused(true);
        break;
      case Send::Payment: Reporting().Payment(false, "receipt-1", true, std::nullopt, std::nullopt, nullptr); break;
    }
  }
};

TEST_P(SendTimeOutTest, GivesUpAtItsTimeOutAndRetriesAfterTenSeconds) {
  const SendCase& c = GetParam();
  StartBackend();
  runtime.SetApplicationPaused(true);  // ends the time counted since start
  ASSERT_TRUE(RunUntil([&] { return Settled(); }, 30));
  Hold(*server, c.endpoint, 0);  // every request, the retry too, until released
  Start(c.send);
  const int failures = logs.Count(c.failure);

  if (c.timeoutSeconds == 0) {
    ASSERT_TRUE(AwaitHeld(*server, c.endpoint));
    RunForWhileHeld(60);  // twice the longest time-out of any other send
    EXPECT_TRUE(Reporting().IsPaymentInProgress()) << "a send without a time-out gave up";
  } else {
    ExpectGivesUpAfter(*server, c.endpoint, c.timeoutSeconds, [&] { return logs.Count(c.failure) > failures; });
    EXPECT_TRUE(logs.Contains("Operation timed out after"));
    if (c.retried) {
      ExpectSentAgainAfter(10.0);
      ASSERT_TRUE(AwaitHeld(*server, c.endpoint, 2));  // the abandoned request and its retry
    } else {
      RunForWhileHeld(15);  // past the retry interval, short of the session's 30 s interval
      EXPECT_EQ(InFlight(), 0u) << "sent again";
    }
  }
  Release(*server, c.endpoint);
  ASSERT_TRUE(RunUntil([] { return InFlight() == 0; }, 5));
  EXPECT_EQ(logs.Count(c.failure), failures + (c.timeoutSeconds == 0 ? 0 : 1)) << "the answered send failed";
}

INSTANTIATE_TEST_SUITE_P(EverySend, SendTimeOutTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SendCase>& each) {
                           return std::string(each.param.endpoint);
                         });

}  // namespace
}  // namespace reporting_test
