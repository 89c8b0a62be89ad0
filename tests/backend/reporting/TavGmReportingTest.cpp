// Payments, attribution, push token, A/B attributes and the advertising id against gm-dev-server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SignalTestHook.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "backend/tracking/IDFAAuthorizationStatus.h"
#include "engine/platform/SettingsStore.h"
#include "tests/backend/reporting/ReportingTestSupport.h"

namespace reporting_test {
namespace {

using TarvoGM::JsonDictionary;
using TarvoGM::TavGm;
using TarvoGM::TavGmConfig;

// What a payment callback delivered. The called flag tells a callback that has not run yet from
// one that reported a failure, since both leave success false.
struct PaymentOutcome {
  bool called = false;
  bool success = false;
  JsonDictionary response;
};

// One server behaviour and the callback it should lead to. expectDictionary is separate from
// expectSuccess because a refused payment can still carry a readable answer.
struct PaymentCase {
  const char* name;
  const char* faultOp;  // nullptr: no fault
  const char* faultValue;
  bool expectSuccess;
  bool expectDictionary;
};

TEST_F(ReportingTest, PaymentOutcomesFollowStatusAndEnvelope) {
  StartBackend();
  const PaymentCase cases[] = {
      {"accepted", nullptr, "", true, true},
      {"envelope code 5", "code", "5", false, true},
      {"http 500", "fail", "", false, false},
      {"body not json", "malformed", "", false, false},
  };
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is armed for one request only, so it is used up by this case and does not spill
    // into the next.
    if (c.faultOp != nullptr) Fault(c.faultOp, "payment", 1, c.faultValue);
    // The server's count keeps growing over the cases, so each case compares against its own
    // starting point.
    const long before = Count("payment");
    PaymentOutcome outcome;
    Reporting().Payment(false, "receipt-1", true, 4.99, std::string("EUR"), [&](bool ok, const JsonDictionary& r) {
      outcome = {true, ok, r};
    });
    ASSERT_TRUE(RunUntil([&] { return outcome.called; }, 20));
    // Exactly one more request, also for the failed cases: a payment is not sent again by itself.
    EXPECT_EQ(Count("payment"), before + 1);
    EXPECT_EQ(outcome.success, c.expectSuccess);
    // With envelope code 5 the parsed answer is passed on despite the failure, so the caller can
    // read the code. An HTTP error or an unreadable body gives no dictionary.
    EXPECT_EQ(outcome.response.is_object(), c.expectDictionary) << outcome.response.dump();
    if (c.expectSuccess) {
      EXPECT_TRUE(outcome.response.contains("paymentId"));
    }
    if (c.faultOp != nullptr && std::string(c.faultOp) == "code") {
      EXPECT_EQ(outcome.response["ServerReturnCode"], 5);
    }
    // The in-progress flag has to drop after failures too, or the next payment would be turned
    // away.
    EXPECT_FALSE(Reporting().IsPaymentInProgress());
  }
  EXPECT_TRUE(logs.Contains("Payment APPROVED!"));
  EXPECT_TRUE(logs.Contains("Payment REJECTED! responseCode: 500"));
}

TEST_F(ReportingTest, PaymentFormCarriesPriceAndCurrencyOnlyWhenGiven) {
  StartBackend();
  bool done = false;
  Reporting().Payment(true, "r-2", false, 0.99, std::string("USD"), [&](bool, const JsonDictionary&) { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }, 20));
  // Compared as a JSON array, so the position of each field counts as well as its presence.
  EXPECT_EQ(LastFieldOrder("payment"),
            nlohmann::json({"clientApiVersion", "secretKey", "gameId", "playerId", "isSubscription", "receipt", "price",
                            "currency", "userInitiated"}));
  nlohmann::json form = LastForm("payment");
  // Booleans travel as the texts "1" and "0".
  EXPECT_EQ(form["isSubscription"], "1");
  EXPECT_EQ(form["price"], "0.99");
  EXPECT_EQ(form["userInitiated"], "0");
  EXPECT_EQ(form["playerId"], std::to_string(TavGm::PlayerId()));

  done = false;
  Reporting().Payment(false, "r-3", true, std::nullopt, std::nullopt,
                      [&](bool, const JsonDictionary&) { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }, 20));
  // Without price and currency the two fields are left out altogether, not sent empty; the other
  // seven keep their order.
  EXPECT_EQ(LastFieldOrder("payment"), nlohmann::json({"clientApiVersion", "secretKey", "gameId", "playerId",
                                                       "isSubscription", "receipt", "userInitiated"}));
}

TEST_F(ReportingTest, PaymentWithoutReceiptOrWhileOneIsInFlightNeverReachesTheNetwork) {
  StartBackend();
  PaymentOutcome empty;
  Reporting().Payment(false, "", true, std::nullopt, std::nullopt, [&](bool ok, const JsonDictionary& r) {
    empty = {true, ok, r};
  });
  EXPECT_TRUE(empty.called);  // at once: the backend is initialized
  EXPECT_FALSE(empty.success);
  EXPECT_TRUE(empty.response.is_null());
  EXPECT_TRUE(logs.Contains("Receipt is EMPTY!"));

  // Holding the answer keeps the first payment in flight for as long as the test needs.
  Hold(*server, "payment");
  PaymentOutcome first;
  PaymentOutcome second;
  Reporting().Payment(false, "a", true, std::nullopt, std::nullopt, [&](bool ok, const JsonDictionary& r) {
    first = {true, ok, r};
  });
  // Waits until the server really has the first request, so the second call is sure to meet a
  // payment in progress.
  ASSERT_TRUE(AwaitHeld(*server, "payment"));
  ASSERT_TRUE(Reporting().IsPaymentInProgress());
  Reporting().Payment(false, "b", true, std::nullopt, std::nullopt, [&](bool ok, const JsonDictionary& r) {
    second = {true, ok, r};
  });
  // The second payment is refused inside the call itself; it is not queued until the first one
  // ends.
  EXPECT_TRUE(second.called);
  EXPECT_FALSE(second.success);
  Release(*server, "payment");
  ASSERT_TRUE(RunUntil([&] { return first.called; }, 20));
  // The refused call must not disturb the callback or the result of the payment already under way.
  EXPECT_TRUE(first.success);
  // One request in total: neither the empty receipt nor the second payment reached the server.
  EXPECT_EQ(Count("payment"), 1);
}

TEST_F(ReportingTest, AttributionIsRetriedUntilAcceptedAndThenSentOnlyOnce) {
  StartBackend();
  TavGmConfig& config = *TavGm::Config();
  // No conversion data has been set yet, so this call may only log and must not send.
  Reporting().UpdatePlayerAttribution();
  RunFor(1);
  EXPECT_TRUE(logs.Contains("Conversion Data is EMPTY!"));
  EXPECT_EQ(Count("updatePlayerAppsFlyerAttributes"), 0);

  config.SetConversionData(
      R"({"af_status":"Non-organic","media_source":"net","campaign":"c1","af_adset":"s","af_ad":"ad"})");
  // Only the first attempt fails; the retry is answered normally.
  Fault("fail", "updatePlayerAppsFlyerAttributes", 1);
  Reporting().UpdatePlayerAttribution();
  ASSERT_TRUE(RunUntilSent("updatePlayerAppsFlyerAttributes", 1));
  // A failed send must leave the flag unset, because the flag is what blocks later sends.
  EXPECT_FALSE(config.IsAttributionUpdated());
  EXPECT_TRUE(logs.Contains("UpdatePlayerAppsFlyerAttribution FAILED!\nresponseCode: 500"));
  // RunUntilSent has already let half a second pass after the request, so this ends about 8.5 to 9
  // seconds after it, still short of the retry.
  RunFor(8);
  EXPECT_EQ(Count("updatePlayerAppsFlyerAttributes"), 1);  // the retry waits 10 s
  ASSERT_TRUE(RunUntil([&] { return config.IsAttributionUpdated(); }, 10));
  // The reference fields are taken from the conversion data: media_source, campaign, af_adset and
  // af_ad, in that order.
  EXPECT_EQ(config.RefSource(), "net");
  EXPECT_EQ(config.RefCampaign(), "c1");
  EXPECT_EQ(config.RefAdGroup(), "s");
  EXPECT_EQ(config.RefCreative(), "ad");
  EXPECT_EQ(TarvoGM::TavGmReporting::AttributionParameters().value("refSource", ""), "net");

  Reporting().UpdatePlayerAttribution();
  RunFor(2);
  EXPECT_TRUE(logs.Contains("Player Attribution data is ALREADY updated!"));
  // The failed attempt and its retry; the third call added nothing.
  EXPECT_EQ(Count("updatePlayerAppsFlyerAttributes"), 2);
}

TEST_F(ReportingTest, PushTokenIsRetriedOnAnUnreadableAnswerAndSentOnce) {
  StartBackend();
  Reporting().UpdatePushToken("", "os-1");
  RunFor(1);
  EXPECT_TRUE(logs.Contains("Push token can NOT be empty"));

  // The body is unreadable, which must count as a failure and lead to a retry just as an error
  // status does.
  Fault("malformed", "updatePlayerPushAttributes", 1);
  Reporting().UpdatePushToken("token-1", "os-1");
  ASSERT_TRUE(RunUntil([] { return TavGm::Config()->IsPushTokenSent(); }, 30));
  // The unreadable answer and the accepted retry. The earlier call with an empty token sent
  // nothing.
  EXPECT_EQ(Count("updatePlayerPushAttributes"), 2);
  EXPECT_TRUE(logs.Contains("Push Attributes Update FAILED!"));
  nlohmann::json form = LastForm("updatePlayerPushAttributes");
  EXPECT_EQ(form["pushToken"], "token-1");
  // The second argument, "os-1", does not appear in the form under this name.
  EXPECT_FALSE(form.contains("oneSignalId"));
  // After a successful send the configuration no longer holds the token text, only the mark that
  // it was sent.
  EXPECT_TRUE(TavGm::Config()->PushToken().empty());

  // A different token is turned away too: the check looks at the sent mark and does not compare
  // tokens.
  Reporting().UpdatePushToken("token-2", "os-1");
  RunFor(2);
  EXPECT_TRUE(logs.Contains("PushToken is ALREADY updated!"));
  EXPECT_EQ(Count("updatePlayerPushAttributes"), 2);
}

TEST_F(ReportingTest, AbTestAttributesReportTheStatusWithoutRetryOrConfigChange) {
  StartBackend();
  const int idBefore = TavGm::Config()->AbTestId();
  // An optional keeps "no answer yet" apart from an answer of false.
  std::optional<bool> result;
  Reporting().UpdateAbTestAttributes(7, 2, [&](bool ok) { result = ok; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 20));
  EXPECT_TRUE(*result);
  EXPECT_EQ(LastForm("updatePlayerAbTestAttributes")["abTestId"], "7");
  EXPECT_EQ(LastForm("updatePlayerAbTestAttributes")["abTestGroup"], "2");
  // Reporting a test and group to the backend does not store them in the local configuration.
  EXPECT_EQ(TavGm::Config()->AbTestId(), idBefore);

  Fault("fail", "updatePlayerAbTestAttributes", 1);
  result.reset();
  Reporting().UpdateAbTestAttributes(0, 0, [&](bool ok) { result = ok; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 20));
  EXPECT_FALSE(*result);
  // Longer than the 10 seconds after which other sends are retried, so a retry would show up as a
  // third request.
  RunFor(15);
  EXPECT_EQ(Count("updatePlayerAbTestAttributes"), 2);
  EXPECT_TRUE(logs.Contains("AB Test update FAILED!"));
}

TEST_F(ReportingTest, AdvertisingIdIsSentOnFirstSessionRetriedAndForcedWhenAuthorized) {
  StartBackend();
  TavGmConfig& config = *TavGm::Config();
  ASSERT_TRUE(config.IsFirstSession());

  config.SetAdvertisingId(TavGmConfig::TrackingRefusedId);
  // Raised by hand to play the part of the platform delivering the id; the value itself is read
  // from the configuration.
  engine::SignalTestHook::Raise(TavGmConfig::AdvertisingIdReceived());
  RunFor(2);
  EXPECT_EQ(Count("updatePlayerAdvertiserId"), 0);  // an all-zero id is never sent

  config.SetAdvertisingId("ad-id-1");
  Fault("fail", "updatePlayerAdvertiserId", 1);
  engine::SignalTestHook::Raise(TavGmConfig::AdvertisingIdReceived());
  // The limit leaves room for the failed attempt, the retry interval and the second answer.
  ASSERT_TRUE(RunUntil([&] { return config.IsAdvertisingIdUpdated(); }, 30));
  EXPECT_EQ(Count("updatePlayerAdvertiserId"), 2);
  EXPECT_TRUE(logs.Contains("Player Advertising Id could NOT be updated! Retrying..."));
  EXPECT_EQ(LastForm("updatePlayerAdvertiserId")["advertiserId"], "ad-id-1");

  // The same signal again, now with the id marked as sent: it is logged and skipped.
  engine::SignalTestHook::Raise(TavGmConfig::AdvertisingIdReceived());
  RunFor(2);
  EXPECT_TRUE(logs.Contains("Advertising Id is ALREADY Sent!"));
  EXPECT_EQ(Count("updatePlayerAdvertiserId"), 2);

  Reporting().OnAuthorizationStatusChanged(TarvoGM::Models::IDFAAuthorizationStatus::Denied);
  RunFor(2);
  // A denied authorization sends nothing, so the count stays at two.
  EXPECT_EQ(Count("updatePlayerAdvertiserId"), 2);
  Reporting().OnAuthorizationStatusChanged(TarvoGM::Models::IDFAAuthorizationStatus::Authorized);
  // Authorization sends the id once more even though it is already marked as sent, which makes
  // three requests.
  ASSERT_TRUE(RunUntilSent("updatePlayerAdvertiserId", 3));
}

TEST_F(ReportingTest, AdvertisingIdIsNotSentOutsideTheFirstSession) {
  // Written before the start, so the client already finds the mark of an earlier launch when it
  // comes up.
  engine::Settings().SetInt("gmIsFirstTime", 0);  // an earlier launch happened
  StartBackend();
  ASSERT_FALSE(TavGm::Config()->IsFirstSession());
  TavGm::Config()->SetAdvertisingId("ad-id-2");
  engine::SignalTestHook::Raise(TavGmConfig::AdvertisingIdReceived());
  RunFor(2);
  EXPECT_TRUE(logs.Contains("Not First Session, Skip Advertiser Id Update"));
  // A valid id and a raised signal are not enough; outside the first session this path sends
  // nothing.
  EXPECT_EQ(Count("updatePlayerAdvertiserId"), 0);
}

}  // namespace
}  // namespace reporting_test
