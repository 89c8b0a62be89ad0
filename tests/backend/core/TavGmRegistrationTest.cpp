// Registration against gm-dev-server on a loopback port. Each case starts its own server, so the
// slow time-out cases can run in parallel (ctest -j).
#include <gtest/gtest.h>

#include "foundation/utils/ServiceContext.h"
#include "backend/core/TavGm.h"
#include "backend/core/TavGmConfig.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/backend/BackendTestSupport.h"

namespace backend_test {
namespace {

using TarvoGM::TavGm;
using Status = TavGm::InitializationStatus;

// Shared start-up and retry timing for the registration tests. The server is passed in rather than
// owned, because the tests start it with different failure options.
class TavGmRegistrationTest : public BackendTest {
 protected:
  // Starts the client as the backend controller does: facade, then configuration and Initialize.
  void StartClient(const testing_support::DevServerProcess& server, bool persistentProgress = false) {
    // A failed ASSERT leaves this helper but not the test that called it. The client is then not
    // started, and the test stops at its own wait for a status.
    ASSERT_TRUE(server.IsListening()) << server.Output();
    // The address has to be set before Initialize, which begins the registration that uses it.
    UseTrackerUrl(TrackerUrlOf(server));
    // The store id given here is a local value; the first test checks that the server's answer
    // replaces it.
    TavGm::Create(TarvoGM::TavGmGameSettings("local.store", false, false, persistentProgress));
    TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
  }

  // Drops the times so that a test can compare the plain order of the statuses.
  std::vector<Status> Statuses() const {
    std::vector<Status> out;
    for (const auto& change : statusChanges) out.push_back(change.status);
    return out;
  }

  // The held attempt fails `seconds` after it was sent, and the next one starts 10 s after that.
  void ExpectGivesUpAfterAndRetries(const testing_support::DevServerProcess& server, double seconds) {
    ExpectGivesUpAfter(server, "initialize", seconds, [] { return TavGm::Status() == Status::Failed; });
    const double failedAt = statusChanges.back().virtualSeconds;  // a frame before now, perhaps
    // Subtracting Now() makes up for frames that ran after the failure. With a failure at 5.00 and
    // Now() at 5.05 this runs 9.94 s and stops at 14.99; the 0.02 s below then carry the clock to
    // 15.01, past the 10 s pause.
    RunForWhileHeld(failedAt + 9.99 - Now());
    EXPECT_EQ(TavGm::Status(), Status::Failed) << "retried before 10 s";
    RunForWhileHeld(0.02);
    // Compared with Failed rather than with one expected status, because a retry passes through
    // Initializing and then RetryingToSolveConnectionProblems.
    EXPECT_NE(TavGm::Status(), Status::Failed) << "not retried 10.01 s later";
  }

  static nlohmann::json InitializeStats(const testing_support::DevServerProcess& server) {
    return Stats(server)["endpoints"]["initialize"];
  }
};

TEST_F(TavGmRegistrationTest, RegistersStoresThePlayerIdAndOverlaysTheGameSettings) {
  testing_support::DevServerProcess server;
  bool initializedSeenBeforeStatus = false;
  const TarvoGM::JsonDictionary* seenParameters = nullptr;
  // Subscribed before the client starts, so the event cannot be missed. The handler notes the
  // state at the moment of the call: IsInitialized() is already true while Status() has not yet
  // moved to Initialized.
  TavGm::Initialized().Subscribe([&](const TarvoGM::JsonDictionary& parameters, TarvoGM::TavGmGameSettings&) {
    initializedSeenBeforeStatus = TavGm::IsInitialized() && TavGm::Status() != Status::Initialized;
    // The address is kept, not a copy, so that the test can show handlers receive the very object
    // that Parameters() returns.
    seenParameters = &parameters;
  });
  StartClient(server, /*persistentProgress=*/true);
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() == Status::Initialized; }, 10)) << server.Output();

  EXPECT_GT(TavGm::PlayerId(), 0);
  EXPECT_TRUE(TavGm::IsInitialized());
  // A first attempt goes straight from Initializing to Initialized; the retrying status belongs to
  // later attempts.
  EXPECT_EQ(Statuses(), (std::vector<Status>{Status::Initializing, Status::Initialized}));
  EXPECT_TRUE(initializedSeenBeforeStatus);
  EXPECT_EQ(seenParameters, &TavGm::Parameters());
  // The settings arrive as a piece of text inside the answer, not as a nested object.
  EXPECT_TRUE(TavGm::Parameters()["settings"].is_string());
  EXPECT_EQ(TavGm::GameSettings().AppStoreId(), "com.boxwind.dev");
  EXPECT_TRUE(TavGm::GameSettings().LiveTuneEnabled());
  EXPECT_TRUE(TavGm::GameSettings().PersistentProgressEnabled);  // never taken from the server
  // Server and client run on the same machine and share its clock, so the two times differ by
  // little more than the duration of the exchange.
  EXPECT_LT(std::abs(TavGm::ServerTimeNow().SecondsSince(TarvoUtils::DateTime::UtcNow())), 5.0);
  EXPECT_TRUE(logs.Contains("[DEBUG] [TavGm] [InitializeRoutine]: Initialization to GM server completed! PlayerId: " +
                            std::to_string(TavGm::PlayerId())));
  EXPECT_TRUE(logs.Contains("Sending INITIALIZATION request to server: " + TrackerUrlOf(server)));
  EXPECT_TRUE(logs.Contains("Received initialization response."));

  // The wire form: the common fields and the initialize fields in their order, nothing else.
  nlohmann::json stats = InitializeStats(server);
  EXPECT_EQ(stats["count"], 1);
  EXPECT_EQ(stats["lastFieldOrder"],
            nlohmann::json({"clientApiVersion", "secretKey", "gameId", "platform", "environment", "deviceId", "userAge",
                            "lang", "deviceModel", "deviceOs", "clientVersion"}));
  EXPECT_EQ(stats["lastForm"]["environment"], "3");
  EXPECT_EQ(stats["lastForm"]["gameId"], std::to_string(DevGameId));
  EXPECT_EQ(stats["lastForm"]["deviceId"], TavGm::Config()->DeviceId());

  // Later arrivals run at once with the same dictionary object.
  std::vector<const TarvoGM::JsonDictionary*> seen;
  for (int i = 0; i < 2; ++i)
    TavGm::DoAfterInitialized(
        [&](const TarvoGM::JsonDictionary& p, TarvoGM::TavGmGameSettings&) { seen.push_back(&p); });
  int plain = 0;
  TavGm::DoAfterInitialized([&] { ++plain; });
  // No frame is stepped between the calls and this check, so the handlers must have run inside
  // DoAfterInitialized itself.
  EXPECT_EQ(seen, (std::vector<const TarvoGM::JsonDictionary*>{&TavGm::Parameters(), &TavGm::Parameters()}));
  EXPECT_EQ(plain, 1);

  // A second Initialize after success is turned away with a log line and does not register again.
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, DevSecret));
  EXPECT_TRUE(logs.Contains("[TavGm] [Initialize]: Already initialized!"));

  // The same device registers as the same player in the next run.
  const std::int64_t firstId = TavGm::PlayerId();
  // Reset drops the client's state as a restart would, while the stored settings stay in place.
  // The server keeps running too, so it can recognise the device from the first registration.
  TarvoUtils::ServiceContext::Reset();
  StartClient(server);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10));
  EXPECT_EQ(TavGm::PlayerId(), firstId);
}

TEST_F(TavGmRegistrationTest, DoAfterInitializedWaitsForSuccessAndRunsOnce) {
  // The option makes the first initialize request fail and lets the following ones through.
  testing_support::DevServerProcess server({"--fail", "initialize:1"});
  int withArguments = 0;
  int plain = 0;
  // Both handlers are registered before the facade is created or initialized, so they have to be
  // kept until registration succeeds.
  TavGm::DoAfterInitialized([&](const TarvoGM::JsonDictionary& p, TarvoGM::TavGmGameSettings&) {
    EXPECT_TRUE(p.contains("playerId"));
    ++withArguments;
  });
  TavGm::DoAfterInitialized([&] { ++plain; });
  StartClient(server);
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() == Status::Failed; }, 10));
  // A failed attempt must neither run the waiting handlers nor use them up.
  EXPECT_EQ(withArguments + plain, 0);
  // The limit covers the 10 s pause before the retry as well as the request itself.
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 30));
  EXPECT_EQ(withArguments, 1);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(TavGm::Initialized().HandlerCount(), 0u);  // the one-shot handlers removed themselves
}

TEST_F(TavGmRegistrationTest, FirstAttemptTimesOutAfter5SecondsAndTheRetryFollows10SecondsLater) {
  testing_support::DevServerProcess server;
  // The hold has to be in place before the client starts, or the first request could be answered
  // at once.
  Hold(server, "initialize");
  StartClient(server);
  ExpectGivesUpAfterAndRetries(server, 5.0);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 20));

  // A retry announces itself with two statuses, Initializing and then
  // RetryingToSolveConnectionProblems, where the first attempt shows just Initializing.
  ASSERT_EQ(Statuses(), (std::vector<Status>{Status::Initializing, Status::Failed, Status::Initializing,
                                             Status::RetryingToSolveConnectionProblems, Status::Initialized}));
  // Response code 0 means that no HTTP answer arrived. The expected text stops before the elapsed
  // time, which can vary.
  EXPECT_TRUE(logs.Contains("Initialization FAILED!\nresponseCode: 0\nerror: Operation timed out after "));
  // The request that was held and timed out counts as well, so the total is two.
  EXPECT_EQ(InitializeStats(server)["count"], 2);
}

TEST_F(TavGmRegistrationTest, RetriesUse10SecondTimeOuts) {
  // The first attempt has to fail quickly, so that the request held further down is a retry and
  // shows the longer time-out.
  testing_support::DevServerProcess server({"--fail", "initialize:1"});
  StartClient(server);
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() == Status::Failed; }, 10));
  // Set during the 10 s pause between the attempts, before the retry is sent.
  Hold(server, "initialize");
  // Waits 11 s, just over the pause, until the retry is under way. The time-out is measured from
  // there.
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() == Status::RetryingToSolveConnectionProblems; }, 11));
  ExpectGivesUpAfterAndRetries(server, 10.0);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 20));

  ASSERT_EQ(Statuses(),
            (std::vector<Status>{Status::Initializing, Status::Failed, Status::Initializing,
                                 Status::RetryingToSolveConnectionProblems, Status::Failed, Status::Initializing,
                                 Status::RetryingToSolveConnectionProblems, Status::Initialized}));
  // Entry 1 is the failure and entry 2 the next Initializing, so this is the pause alone. The
  // tolerance allows for status changes that fall on frame boundaries.
  EXPECT_NEAR(statusChanges[2].virtualSeconds - statusChanges[1].virtualSeconds, 10.0, 0.06);  // after the 500
  // The error part is empty because the HTTP exchange itself completed; the reason is in the code
  // 500 and the body quoted after it.
  EXPECT_TRUE(logs.Contains("Initialization FAILED!\nresponseCode: 500\nerror: \ntext: {"));
}

TEST_F(TavGmRegistrationTest, ServerReturnCodeDecidesTheOutcome) {
  struct Case {
    const char* code;  // JSON literal the server answers with once
    bool firstAttemptSucceeds;
  };
  // The first code is a number and refuses the registration. The second is the text "0", which has
  // to count as success just like the number.
  for (const Case c : {Case{"3", false}, Case{"\"0\"", true}}) {
    statusChanges.clear();
    TarvoUtils::ServiceContext::Reset();
    // Reset begins a new client state, so the recording of status changes is attached again before
    // the client starts.
    TavGm::StatusChanged().Subscribe([this](Status s) { statusChanges.push_back({s, Now()}); });
    testing_support::DevServerProcess server({"--code", std::string("initialize:1:") + c.code});
    StartClient(server);
    // Stops at whichever outcome comes first. Waiting for success alone would let the retry hide a
    // failed first attempt.
    ASSERT_TRUE(
        RunUntil([] { return TavGm::Status() == Status::Initialized || TavGm::Status() == Status::Failed; }, 10));
    EXPECT_EQ(TavGm::IsInitialized(), c.firstAttemptSucceeds) << c.code;
    if (!c.firstAttemptSucceeds) {
      EXPECT_TRUE(logs.Contains("Server Error! ServerReturnCode: 3 result[\"ServerReturnCode\"] = 3"));
      ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 30)) << c.code;  // the retry succeeds
    }
  }
}

TEST_F(TavGmRegistrationTest, UnparsableBodyIsLoggedAndRetried) {
  testing_support::DevServerProcess server({"--malformed", "initialize:1"});
  StartClient(server);
  ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 30));
  // A body that cannot be parsed follows the same path as a time-out, although the HTTP code is
  // 200.
  EXPECT_EQ(Statuses(), (std::vector<Status>{Status::Initializing, Status::Failed, Status::Initializing,
                                             Status::RetryingToSolveConnectionProblems, Status::Initialized}));
  ASSERT_TRUE(logs.Contains("[TavGmHelper] : Response CAN NOT be parsed: "));
  // The parser's own error comes before the attempt's failure line.
  std::size_t parseLine = 0, failLine = 0;
  for (std::size_t i = 0; i < logs.lines.size(); ++i) {
    if (logs.lines[i].second.find("Response CAN NOT be parsed: ") != std::string::npos) parseLine = i;
    if (logs.lines[i].second.find("Initialization FAILED!\nresponseCode: 200") != std::string::npos) failLine = i;
  }
  EXPECT_LT(parseLine, failLine);
}

TEST_F(TavGmRegistrationTest, AdvertiserIdIsSentOnlyWhenOneIsStored) {
  for (const char* answered : {"", "ad-0042"}) {
    TarvoUtils::ServiceContext::Reset();
    // Removes an id stored by an earlier pass or test, so that the form depends on this pass
    // alone.
    engine::Settings().DeleteAll();
    // Set before the client starts, because the id has to be known when the form is built. The
    // source answers inside the call, and an empty id stands for a device that has none.
    TarvoGM::TavGmConfig::SetAdvertisingIdSource(
        [answered](const TarvoGM::TavGmConfig::AdvertisingIdCallback& answer) { answer(answered, true, ""); });
    testing_support::DevServerProcess server;
    StartClient(server);
    ASSERT_TRUE(RunUntil([] { return TavGm::IsInitialized(); }, 10));
    const nlohmann::json form = InitializeStats(server)["lastForm"];
    const bool stored = std::string(answered).size() > 0;
    EXPECT_EQ(form.contains("advertiserId"), stored) << form.dump();
    if (stored) {
      EXPECT_EQ(form["advertiserId"], answered);
      // The optional field goes after the fixed ones, so their order stays the same with or
      // without it.
      EXPECT_EQ(InitializeStats(server)["lastFieldOrder"].back(), "advertiserId");
    }
    EXPECT_EQ(TavGm::Config()->IsAdvertisingIdUpdated(), stored);
  }
}

TEST_F(TavGmRegistrationTest, AWrongSecretKeyFailsWithoutShowingTheKey) {
  testing_support::DevServerProcess server;
  UseTrackerUrl(TrackerUrlOf(server));
  // Create is not called here: Initialize alone is enough to begin registration.
  TavGm::Initialize(std::make_shared<TarvoGM::TavGmConfig>(DevGameId, "wrong-secret-value"));
  ASSERT_TRUE(RunUntil([] { return TavGm::Status() == Status::Failed; }, 10));
  EXPECT_TRUE(logs.Contains("Server Error! ServerReturnCode: 2"));
  // Goes through the captured lines of every channel, since the key could slip out in a request,
  // an answer or an error line.
  for (const auto& [channel, line] : logs.lines) EXPECT_EQ(line.find("wrong-secret-value"), std::string::npos) << line;
}

}  // namespace
}  // namespace backend_test
